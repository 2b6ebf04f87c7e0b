// Generated from the parameter list; do not edit by hand.
// One entry per parameter id (null for an unassigned id) and the id list of
// every category.

#include "lb/source/midi/ps/ps_p.h"

namespace kiv {
namespace lorb {
namespace sysex {
namespace PS {
namespace detail {

namespace {

const char *const names_SYSTEM[208] = {
    "SYSTEM_MODEL_NAME", // 0
    "SYSTEM_MODEL", // 1
    "SYSTEM_VERSION_IROM_RELEASE_VERSION", // 2
    "SYSTEM_VERSION_IROM_TIMESTAMP", // 3
    "SYSTEM_VERSION_XROM_RELEASE_VERSION", // 4
    "SYSTEM_VERSION_XROM_TIMESTAMP", // 5
    "SYSTEM_VERSION_SCPU_RELEASE_VERSION", // 6
    "SYSTEM_VERSION_SCPU_TIMESTAMP", // 7
    nullptr, // 8
    nullptr, // 9
    nullptr, // 10
    nullptr, // 11
    nullptr, // 12
    nullptr, // 13
    nullptr, // 14
    nullptr, // 15
    "SYSTEM_KEYBOARD_EVENT_VEL", // 16
    "SYSTEM_KEYBOARD_EVENT_KEYNUM", // 17
    "SYSTEM_SWITCH_EVENT_ONOFF", // 18
    "SYSTEM_SWITCH_EVENT_SWNUM", // 19
    "SYSTEM_CONTROLLER_EVENT", // 20
    "SYSTEM_CONTROLLER_EVENT_CODE", // 21
    "SYSTEM_WRITE_KEYSCANNER", // 22
    nullptr, // 23
    nullptr, // 24
    nullptr, // 25
    nullptr, // 26
    nullptr, // 27
    nullptr, // 28
    nullptr, // 29
    nullptr, // 30
    nullptr, // 31
    nullptr, // 32
    nullptr, // 33
    nullptr, // 34
    nullptr, // 35
    nullptr, // 36
    nullptr, // 37
    nullptr, // 38
    nullptr, // 39
    nullptr, // 40
    nullptr, // 41
    nullptr, // 42
    nullptr, // 43
    nullptr, // 44
    nullptr, // 45
    nullptr, // 46
    nullptr, // 47
    "SYSTEM_MEM_ADRS", // 48
    "SYSTEM_MEM_BYTE_DATA", // 49
    "SYSTEM_MEM_HALF_DATA", // 50
    "SYSTEM_MEM_WORD_DATA", // 51
    "SYSTEM_KEYSCAN_TOUCH_STORE", // 52
    "SYSTEM_FUNCTION_CALL_USER", // 53
    "SYSTEM_FUNCTION_CALL_FUNCTION", // 54
    "SYSTEM_FUNCTION_CALL_ARG0", // 55
    "SYSTEM_FUNCTION_CALL_ARG1", // 56
    "SYSTEM_FUNCTION_CALL_EXEC", // 57
    "SYSTEM_DSP_PARAM_ADRS", // 58
    "SYSTEM_DSP_PARAM_DATA", // 59
    "SYSTEM_DSP_PBRAM_ADRS", // 60
    "SYSTEM_DSP_PBRAM_DATA", // 61
    "SYSTEM_DSP_WRAM_ADRS", // 62
    "SYSTEM_DSP_WRAM_DATA", // 63
    "SYSTEM_DSP_DRAM_ADRS", // 64
    "SYSTEM_DSP_DRAM_DATA", // 65
    "SYSTEM_DSP_TRAM_ADRS", // 66
    "SYSTEM_DSP_TRAM_DATA", // 67
    "SYSTEM_DSP_MPRAM_ADRS", // 68
    "SYSTEM_DSP_MPRAM_DATA", // 69
    "SYSTEM_DSP_VARAM_ADRS", // 70
    "SYSTEM_DSP_VARAM_DATA_H", // 71
    "SYSTEM_DSP_VARAM_DATA_L", // 72
    "SYSTEM_DSP_VBRAM_ADRS", // 73
    "SYSTEM_DSP_VBRAM_DATA_H", // 74
    "SYSTEM_DSP_VBRAM_DATA_L", // 75
    "SYSTEM_STRETCH_TUNING_MODE", // 76
    nullptr, // 77
    nullptr, // 78
    nullptr, // 79
    nullptr, // 80
    nullptr, // 81
    nullptr, // 82
    nullptr, // 83
    nullptr, // 84
    nullptr, // 85
    nullptr, // 86
    nullptr, // 87
    nullptr, // 88
    nullptr, // 89
    nullptr, // 90
    nullptr, // 91
    nullptr, // 92
    nullptr, // 93
    nullptr, // 94
    nullptr, // 95
    nullptr, // 96
    nullptr, // 97
    nullptr, // 98
    nullptr, // 99
    nullptr, // 100
    nullptr, // 101
    nullptr, // 102
    nullptr, // 103
    nullptr, // 104
    nullptr, // 105
    nullptr, // 106
    nullptr, // 107
    nullptr, // 108
    nullptr, // 109
    nullptr, // 110
    nullptr, // 111
    nullptr, // 112
    nullptr, // 113
    nullptr, // 114
    nullptr, // 115
    nullptr, // 116
    nullptr, // 117
    nullptr, // 118
    nullptr, // 119
    nullptr, // 120
    nullptr, // 121
    nullptr, // 122
    nullptr, // 123
    nullptr, // 124
    nullptr, // 125
    nullptr, // 126
    nullptr, // 127
    "SYSTEM_PHONE_JACK", // 128
    "SYSTEM_PANEL_VOLUME", // 129
    "SYSTEM_DAMPER_PEDAL_ONOFF", // 130
    "SYSTEM_DAMPER_PEDAL_HALF", // 131
    "SYSTEM_DAMPER_PEDAL_ANALOG", // 132
    "SYSTEM_ASGN_PEDAL_ONOFF", // 133
    "SYSTEM_SOFT_PEDAL_ONOFF", // 134
    "SYSTEM_SOSTENUTO_PEDAL_ONOFF", // 135
    "SYSTEM_PITCH_BENDER", // 136
    "SYSTEM_RESO_KEY", // 137
    "SYSTEM_RESO_DAMPER_ENVELOPE_CURRENT", // 138
    "SYSTEM_RESO_DAMPER_ENVELOPE_TARGET", // 139
    "SYSTEM_RESO_DAMPER_ENVELOPE_RATE", // 140
    "SYSTEM_RESO_DAMPER_ENVELOPE_RATE_LINEAR_BIAS", // 141
    "SYSTEM_RESO_DAMPER_ENVELOPE_ATTACK_RATE", // 142
    "SYSTEM_RESO_RESONANCE_ENVELOPE_CURRENT", // 143
    "SYSTEM_RESO_RESONANCE_ENVELOPE_TARGET", // 144
    "SYSTEM_RESO_RESONANCE_ENVELOPE_RATE", // 145
    "SYSTEM_RESO_RESONANCE_ENVELOPE_RATE_LINEAR_BIAS", // 146
    "SYSTEM_RESO_RESONANCE_ENVELOPE_ATTACK_RATE", // 147
    "SYSTEM_RESO_HIGH_PASS_FILTER", // 148
    "SYSTEM_RESO_COMB_FILTER_WRITE_ADDRESS", // 149
    "SYSTEM_RESO_COMB_FILTER_READ_ADDRESS", // 150
    "SYSTEM_RESO_COMB_FILTER_FEEDBACK", // 151
    "SYSTEM_RESO_TOTAL_VOLUME_CURRENT", // 152
    "SYSTEM_RESO_TOTAL_VOLUME_TARGET", // 153
    "SYSTEM_RESO_TOTAL_VOLUME_RATE", // 154
    "SYSTEM_FIR_TARGET", // 155
    "SYSTEM_FIR_ADRS", // 156
    "SYSTEM_FIR_DATA", // 157
    "SYSTEM_MIDI_TEST_CTRL_FLAG", // 158
    "SYSTEM_MIDI_TEST_VOL_L_OFFSET", // 159
    "SYSTEM_MIDI_TEST_VOL_R_OFFSET", // 160
    "SYSTEM_SEQ_FREE_SIZE", // 161
    "SYSTEM_ML_FREE_SIZE", // 162
    "SYSTEM_ML_MAX_SIZE", // 163
    "SYSTEM_DELETE_SEQ", // 164
    "SYSTEM_DELETE_ML", // 165
    "SYSTEM_MEMORIZE_FLASH", // 166
    "SYSTEM_PS_CATEGORY", // 167
    "SYSTEM_PS_MEMORY", // 168
    "SYSTEM_PS_NUMBER", // 169
    "SYSTEM_PS_BLOCK", // 170
    "SYSTEM_PS_INDEX", // 171
    "SYSTEM_PS_ID", // 172
    "SYSTEM_PARAMETER_BIT_PLACEMENT", // 173
    "SYSTEM_CURRENT_PS_STRUCT_SIZE", // 174
    "SYSTEM_CURRENT_PS_EXISTENCE", // 175
    "SYSTEM_CURRENT_PS_SIZE", // 176
    "SYSTEM_CURRENT_PS_NAME", // 177
    "SYSTEM_MAX_PS_SIZE", // 178
    "SYSTEM_AREA_SIZE", // 179
    "SYSTEM_AVAILABLE_SIZE", // 180
    "SYSTEM_FREE_SIZE", // 181
    "SYSTEM_MAX_PS_NUMBER", // 182
    "SYSTEM_BULK_SESSION_ENABLE", // 183
    "SYSTEM_BULK_SESSION_ONEWAY_MIN_INTERVAL", // 184
    "SYSTEM_BULK_SESSION_ONEWAY_MAX_INTERVAL", // 185
    "SYSTEM_BULK_SESSION_ONEWAY_CURRENT_INTERVAL", // 186
    "SYSTEM_BULK_SESSION_ONEWAY_MAX_DATA_LENGTH", // 187
    "SYSTEM_BULK_SESSION_ONEWAY_CURENT_DATA_LENGTH", // 188
    "SYSTEM_BULK_SESSION_HANDSHAKE_MAX_INTERVAL", // 189
    "SYSTEM_BULK_SESSION_HANDSHAKE_MAX_DATA_LENGTH", // 190
    "SYSTEM_BULK_SESSION_HANDSHAKE_CURRNET_DATA_LENGTH", // 191
    "SYSTEM_BULK_SESSION_HANDSHAKE_RETRY_NUMBER", // 192
    "SYSTEM_CLEAR_IPS_TEST_BUFFER", // 193
    "SYSTEM_IPS_TEST_BUFFER", // 194
    "SYSTEM_UIM_MODE", // 195
    "SYSTEM_UIM_MODE_GET", // 196
    "SYSTEM_UIM_SELECTED_MODE_STATE", // 197
    "SYSTEM_UIM_EVENT", // 198
    "SYSTEM_UIM_EVENT_PARAM1", // 199
    "SYSTEM_UIM_EVENT_PARAM2", // 200
    "SYSTEM_UIM_CURRENT_ZONE", // 201
    "SYSTEM_UIM_RENEW_ARPEGGIO", // 202
    "SYSTEM_UIM_TONE_EDIT_FLAG", // 203
    "SYSTEM_UIM_ARPEGGIO_EDIT_FLAG", // 204
    "SYSTEM_UIM_PATCH_EDIT_FLAG", // 205
    "SYSTEM_EDITOR_COMMAND", // 206
    "SYSTEM_EDITOR_DATA", // 207
};

const int ids_SYSTEM[124] = {
    0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 48,
    49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64,
    65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 128, 129, 130, 131,
    132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147,
    148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163,
    164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179,
    180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195,
    196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207,
};

const char *const names_SETUP[32] = {
    nullptr, // 0
    nullptr, // 1
    nullptr, // 2
    nullptr, // 3
    nullptr, // 4
    nullptr, // 5
    nullptr, // 6
    nullptr, // 7
    nullptr, // 8
    nullptr, // 9
    nullptr, // 10
    nullptr, // 11
    nullptr, // 12
    nullptr, // 13
    nullptr, // 14
    nullptr, // 15
    "SETUP_MIXER_MASTER_ATTENUATE", // 16
    "SETUP_MIXER_MASTER_SEND", // 17
    "SETUP_MIXER_CHORUS_ATTENUATE", // 18
    "SETUP_MIXER_CHORUS_SEND", // 19
    "SETUP_MIXER_REVERB_ATTENUATE", // 20
    "SETUP_MIXER_REVERB_SEND", // 21
    "SETUP_MIXER_DELAY_ATTENUATE", // 22
    "SETUP_MIXER_DELAY_SEND", // 23
    "SETUP_MIXER_INSERTION_ATTENUATE", // 24
    "SETUP_MIXER_INSERTION_SEND", // 25
    "SETUP_MIXER_INSERTION_RETURN", // 26
    "SETUP_TG_KFF_FILTER_GAIN", // 27
    "SETUP_TG_TVF_GAIN", // 28
    "SETUP_TG_EG_RELEASE_THRESH", // 29
    "SETUP_MIDI_MIDI_GLOBAL_CH", // 30
    "SETUP_MIDI_MIDI_DEVICE_ID", // 31
};

const int ids_SETUP[16] = {
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
};

const char *const names_PATCH[854] = {
    "PATCH_MASTER_FINE_TUNE", // 0
    "PATCH_MASTER_FINE_TUNE8", // 1
    "PATCH_MASTER_COARSE_TUNE", // 2
    "PATCH_MASTER_VOLUME", // 3
    "PATCH_MASTER_PAN", // 4
    "PATCH_CHORUS_RETURN", // 5
    "PATCH_CHORUS_TO_DELAY", // 6
    "PATCH_CHORUS_TO_REVERB", // 7
    "PATCH_REVERB_RETURN", // 8
    "PATCH_DELAY_TO_REVERB", // 9
    "PATCH_DELAY_RETURN", // 10
    "PATCH_COMP_POSITION", // 11
    nullptr, // 12
    nullptr, // 13
    nullptr, // 14
    nullptr, // 15
    nullptr, // 16
    nullptr, // 17
    nullptr, // 18
    nullptr, // 19
    nullptr, // 20
    nullptr, // 21
    nullptr, // 22
    nullptr, // 23
    nullptr, // 24
    nullptr, // 25
    nullptr, // 26
    nullptr, // 27
    nullptr, // 28
    nullptr, // 29
    nullptr, // 30
    nullptr, // 31
    nullptr, // 32
    nullptr, // 33
    nullptr, // 34
    nullptr, // 35
    nullptr, // 36
    nullptr, // 37
    nullptr, // 38
    nullptr, // 39
    nullptr, // 40
    nullptr, // 41
    nullptr, // 42
    nullptr, // 43
    nullptr, // 44
    nullptr, // 45
    nullptr, // 46
    nullptr, // 47
    nullptr, // 48
    nullptr, // 49
    nullptr, // 50
    nullptr, // 51
    nullptr, // 52
    nullptr, // 53
    nullptr, // 54
    nullptr, // 55
    nullptr, // 56
    nullptr, // 57
    nullptr, // 58
    nullptr, // 59
    nullptr, // 60
    nullptr, // 61
    nullptr, // 62
    nullptr, // 63
    nullptr, // 64
    nullptr, // 65
    nullptr, // 66
    nullptr, // 67
    nullptr, // 68
    nullptr, // 69
    nullptr, // 70
    nullptr, // 71
    nullptr, // 72
    nullptr, // 73
    nullptr, // 74
    nullptr, // 75
    nullptr, // 76
    nullptr, // 77
    nullptr, // 78
    nullptr, // 79
    "PATCH_SYS_CHO_TYPE", // 80
    "PATCH_SYS_CHO_RATE", // 81
    "PATCH_SYS_CHO_DEPTH", // 82
    "PATCH_SYS_CHO_FEEDBACK", // 83
    "PATCH_SYS_CHO_TONE", // 84
    "PATCH_SYS_CHO_INPUT", // 85
    "PATCH_SYS_CHO_DELAY", // 86
    nullptr, // 87
    nullptr, // 88
    nullptr, // 89
    nullptr, // 90
    nullptr, // 91
    nullptr, // 92
    nullptr, // 93
    nullptr, // 94
    nullptr, // 95
    "PATCH_SYS_DEL_TYPE", // 96
    "PATCH_SYS_DEL_TIME", // 97
    "PATCH_SYS_DEL_RATIO_CENTER", // 98
    "PATCH_SYS_DEL_RATIO_LEFT", // 99
    "PATCH_SYS_DEL_RATIO_RIGHT", // 100
    "PATCH_SYS_DEL_LEVEL_CENTER", // 101
    "PATCH_SYS_DEL_LEVEL_LEFT", // 102
    "PATCH_SYS_DEL_LEVEL_RIGHT", // 103
    "PATCH_SYS_DEL_FEEDBACK", // 104
    "PATCH_SYS_DEL_HIGH_DAMP", // 105
    "PATCH_SYS_DEL_TEMPO_SYNC", // 106
    nullptr, // 107
    nullptr, // 108
    nullptr, // 109
    nullptr, // 110
    nullptr, // 111
    nullptr, // 112
    nullptr, // 113
    nullptr, // 114
    nullptr, // 115
    nullptr, // 116
    nullptr, // 117
    nullptr, // 118
    nullptr, // 119
    nullptr, // 120
    nullptr, // 121
    nullptr, // 122
    nullptr, // 123
    nullptr, // 124
    nullptr, // 125
    nullptr, // 126
    nullptr, // 127
    "PATCH_SYS_REV_TYPE", // 128
    "PATCH_SYS_REV_FEEDBACK", // 129
    "PATCH_SYS_REV_ER_LEVEL", // 130
    "PATCH_SYS_REV_DAMP", // 131
    "PATCH_SYS_REV_TONE", // 132
    "PATCH_SYS_REV_INPUT", // 133
    "PATCH_BRILLIANCE", // 134
    nullptr, // 135
    nullptr, // 136
    nullptr, // 137
    nullptr, // 138
    nullptr, // 139
    nullptr, // 140
    nullptr, // 141
    nullptr, // 142
    nullptr, // 143
    nullptr, // 144
    nullptr, // 145
    nullptr, // 146
    nullptr, // 147
    nullptr, // 148
    nullptr, // 149
    nullptr, // 150
    nullptr, // 151
    nullptr, // 152
    nullptr, // 153
    nullptr, // 154
    nullptr, // 155
    nullptr, // 156
    nullptr, // 157
    nullptr, // 158
    nullptr, // 159
    "PATCH_MAS_EQ_LOW_FREQ", // 160
    "PATCH_MAS_EQ_LOW_GAIN", // 161
    "PATCH_MAS_EQ_MID1_FREQ", // 162
    "PATCH_MAS_EQ_MID1_GAIN", // 163
    "PATCH_MAS_EQ_MID2_FREQ", // 164
    "PATCH_MAS_EQ_MID2_GAIN", // 165
    "PATCH_MAS_EQ_HIGH_FREQ", // 166
    "PATCH_MAS_EQ_HIGH_GAIN", // 167
    "PATCH_MAS_EQ_INPUT", // 168
    "PATCH_MAS_EQ_OUTPUT", // 169
    nullptr, // 170
    nullptr, // 171
    nullptr, // 172
    nullptr, // 173
    nullptr, // 174
    nullptr, // 175
    nullptr, // 176
    nullptr, // 177
    nullptr, // 178
    nullptr, // 179
    nullptr, // 180
    nullptr, // 181
    nullptr, // 182
    nullptr, // 183
    nullptr, // 184
    nullptr, // 185
    nullptr, // 186
    nullptr, // 187
    nullptr, // 188
    nullptr, // 189
    nullptr, // 190
    nullptr, // 191
    "PATCH_MAS_LIM_THRESHOLD", // 192
    "PATCH_MAS_LIM_RATIO", // 193
    "PATCH_MAS_LIM_LEVEL", // 194
    "PATCH_MAS_LIM_ATTACK", // 195
    "PATCH_MAS_LIM_RELEASE", // 196
    "PATCH_LINE_IN_THRESHOLD", // 197
    "PATCH_SYSTEM_RESO_STRING_RESONANCE", // 198
    "PATCH_SYSTEM_RESO_DAMPER_RESONANCE", // 199
    "PATCH_SYSTEM_RESO_DAMPER_RESONANCE_NOISE_ENABLE", // 200
    nullptr, // 201
    nullptr, // 202
    nullptr, // 203
    nullptr, // 204
    nullptr, // 205
    nullptr, // 206
    nullptr, // 207
    nullptr, // 208
    nullptr, // 209
    nullptr, // 210
    nullptr, // 211
    nullptr, // 212
    nullptr, // 213
    nullptr, // 214
    nullptr, // 215
    nullptr, // 216
    nullptr, // 217
    nullptr, // 218
    nullptr, // 219
    nullptr, // 220
    nullptr, // 221
    nullptr, // 222
    nullptr, // 223
    "PATCH_PART_PART_ENABLE", // 224
    "PATCH_PART_KEYBOARD_PART", // 225
    "PATCH_PART_ACCOMP_PART", // 226
    "PATCH_PART_SONG_PART", // 227
    "PATCH_PART_TONE_NUM", // 228
    "PATCH_PART_FINE_TUNE", // 229
    "PATCH_PART_COARSE_TUNE", // 230
    "PATCH_PART_SCALE_TUNE_ENABLE", // 231
    "PATCH_PART_RESONANCE_ENABLE", // 232
    "PATCH_PART_RESONANCE_RETURN_LEVEL", // 233
    "PATCH_PART_VOLUME", // 234
    "PATCH_PART_ACMP_VOLUME", // 235
    "PATCH_PART_PAN", // 236
    "PATCH_PART_CHO_SEND", // 237
    "PATCH_PART_REV_SEND", // 238
    "PATCH_PART_DEL_SEND", // 239
    "PATCH_PART_BEND_RANGE", // 240
    "PATCH_PART_LINE_SELECT", // 241
    "PATCH_PART_ADDITIONAL_RESERVED_0", // 242
    "PATCH_PART_ADDITIONAL_RESERVED_1", // 243
    "PATCH_PART_ADDITIONAL_RESERVED_2", // 244
    "PATCH_ETC_NAME", // 245
    "PATCH_ETC_KEYBOARD_VOLUME", // 246
    "PATCH_ETC_ACCOMP_VOLUME", // 247
    "PATCH_ETC_SONG_KEYBOARD_VOLUME", // 248
    "PATCH_ETC_SONG_ACCOMP_VOLUME", // 249
    "PATCH_ETC_SONG_VOLUME", // 250
    "PATCH_ETC_ACCOMP_FADE_VOLUME", // 251
    "PATCH_ETC_SONG_ACCOMP_FADE_VOLUME", // 252
    "PATCH_ETC_STRETCH_TUNE_ENABLE", // 253
    "PATCH_ETC_CHANGED", // 254
    "PATCH_ETC_KNOB_ASSIGNABLE_PARAM", // 255
    "PATCH_ETC_KNOB_ASSIGNABLE_VALUE", // 256
    "PATCH_ETC_KNOB_ASSIGNABLE_MIN", // 257
    "PATCH_ETC_KNOB_ASSIGNABLE_MAX", // 258
    "PATCH_ETC_KNOB_ASSIGNABLE_MSB", // 259
    "PATCH_ETC_KNOB_ASSIGNABLE_LSB", // 260
    "PATCH_ETC_KNOB_ASSIGNABLE_DATATYPE", // 261
    "PATCH_ETC_KNOB_ASSIGNABLE_ADDITIONAL_PEDAL_TOGGLE_FLAG", // 262
    "PATCH_ETC_KNOB_ASSIGNABLE_ADDITIONAL_RESERVED_1", // 263
    "PATCH_ETC_SLIDER_ASSIGNABLE_PARAM", // 264
    "PATCH_ETC_SLIDER_ASSIGNABLE_VALUE", // 265
    "PATCH_ETC_SLIDER_ASSIGNABLE_MIN", // 266
    "PATCH_ETC_SLIDER_ASSIGNABLE_MAX", // 267
    "PATCH_ETC_SLIDER_ASSIGNABLE_MSB", // 268
    "PATCH_ETC_SLIDER_ASSIGNABLE_LSB", // 269
    "PATCH_ETC_SLIDER_ASSIGNABLE_DATATYPE", // 270
    "PATCH_ETC_SLIDER_ASSIGNABLE_ADDITIONAL_PEDAL_TOGGLE_FLAG", // 271
    "PATCH_ETC_SLIDER_ASSIGNABLE_ADDITIONAL_RESERVED_1", // 272
    "PATCH_ETC_MODULATION_ASSIGNABLE_PARAM", // 273
    "PATCH_ETC_MODULATION_ASSIGNABLE_VALUE", // 274
    "PATCH_ETC_MODULATION_ASSIGNABLE_MIN", // 275
    "PATCH_ETC_MODULATION_ASSIGNABLE_MAX", // 276
    "PATCH_ETC_MODULATION_ASSIGNABLE_MSB", // 277
    "PATCH_ETC_MODULATION_ASSIGNABLE_LSB", // 278
    "PATCH_ETC_MODULATION_ASSIGNABLE_DATATYPE", // 279
    "PATCH_ETC_MODULATION_ASSIGNABLE_ADDITIONAL_PEDAL_TOGGLE_FLAG", // 280
    "PATCH_ETC_MODULATION_ASSIGNABLE_ADDITIONAL_RESERVED_1", // 281
    "PATCH_ETC_TEMPO", // 282
    "PATCH_ETC_PHRASE_SEQ_NUMBER", // 283
    "PATCH_ETC_HAMMER_RESPONSE", // 284
    "PATCH_ETC_ZONE_ZONE_ENABLE", // 285
    "PATCH_ETC_ZONE_KEYRANGE_LOW", // 286
    "PATCH_ETC_ZONE_KEYRANGE_HI", // 287
    "PATCH_ETC_ZONE_VELRANGE_LOW", // 288
    "PATCH_ETC_ZONE_VELRANGE_HI", // 289
    "PATCH_ETC_ZONE_BENDRANGE_LOW", // 290
    "PATCH_ETC_ZONE_BENDRANGE_HI", // 291
    "PATCH_ETC_ZONE_OCTAVESHIFT", // 292
    "PATCH_ETC_ZONE_TRANSPOSE", // 293
    "PATCH_ETC_ZONE_KNOB1_ENABLE", // 294
    "PATCH_ETC_ZONE_KNOB2_ENABLE", // 295
    "PATCH_ETC_ZONE_KNOB3_ENABLE", // 296
    "PATCH_ETC_ZONE_KNOB4_ENABLE", // 297
    "PATCH_ETC_ZONE_SLIDER1_ENABLE", // 298
    "PATCH_ETC_ZONE_SLIDER2_ENABLE", // 299
    "PATCH_ETC_ZONE_SLIDER3_ENABLE", // 300
    "PATCH_ETC_ZONE_SLIDER4_ENABLE", // 301
    "PATCH_ETC_ZONE_SLIDER5_ENABLE", // 302
    "PATCH_ETC_ZONE_SLIDER6_ENABLE", // 303
    "PATCH_ETC_ZONE_PEDAL1_ENABLE", // 304
    "PATCH_ETC_ZONE_PEDAL2_ENABLE", // 305
    "PATCH_ETC_ZONE_BENDER_ENABLE", // 306
    "PATCH_ETC_ZONE_WHEEL_ENABLE", // 307
    "PATCH_ETC_ZONE_ARPEGGIO_ENABLE", // 308
    "PATCH_ETC_ZONE_PHRASE_ENABLE", // 309
    "PATCH_ETC_ZONE_PROGBANK_MIDI_OUT", // 310
    "PATCH_ETC_ZONE_PROGBANK_BANK_MSB", // 311
    "PATCH_ETC_ZONE_PROGBANK_BANK_LSB", // 312
    "PATCH_ETC_ZONE_PROGBANK_PROGRAM_CHANGE", // 313
    "PATCH_ETC_ZONE_ARPEGGIO_TARGET", // 314
    "PATCH_ETC_ZONE_ARPEGGIO_ORIGINAL_KEY", // 315
    "PATCH_ETC_ZONE_ARPEGGIO_ARP_NUMBER", // 316
    "PATCH_ETC_ZONE_ARPEGGIO_PHRASE_NUMBER", // 317
    "PATCH_ETC_ZONE_ARPEGGIO_DATA_ARP_DATA", // 318
    "PATCH_ETC_ZONE_TONEDATA_SAVED", // 319
    "PATCH_ETC_ZONE_ARPDATA_SAVED", // 320
    "PATCH_ETC_ZONE_ADDITIONAL_RESERVED_0", // 321
    "PATCH_ETC_ZONE_ADDITIONAL_RESERVED_1", // 322
    "PATCH_ETC_ZONE_ADDITIONAL_RESERVED_2", // 323
    "PATCH_ETC_ADDITIONAL_ARPEGGIO_HOLD", // 324
    nullptr, // 325
    nullptr, // 326
    nullptr, // 327
    nullptr, // 328
    nullptr, // 329
    nullptr, // 330
    nullptr, // 331
    nullptr, // 332
    nullptr, // 333
    nullptr, // 334
    nullptr, // 335
    nullptr, // 336
    nullptr, // 337
    nullptr, // 338
    nullptr, // 339
    nullptr, // 340
    nullptr, // 341
    nullptr, // 342
    nullptr, // 343
    nullptr, // 344
    nullptr, // 345
    nullptr, // 346
    nullptr, // 347
    nullptr, // 348
    nullptr, // 349
    nullptr, // 350
    nullptr, // 351
    nullptr, // 352
    nullptr, // 353
    nullptr, // 354
    nullptr, // 355
    nullptr, // 356
    nullptr, // 357
    nullptr, // 358
    nullptr, // 359
    nullptr, // 360
    nullptr, // 361
    nullptr, // 362
    nullptr, // 363
    nullptr, // 364
    nullptr, // 365
    nullptr, // 366
    nullptr, // 367
    nullptr, // 368
    nullptr, // 369
    nullptr, // 370
    nullptr, // 371
    nullptr, // 372
    nullptr, // 373
    nullptr, // 374
    nullptr, // 375
    nullptr, // 376
    nullptr, // 377
    nullptr, // 378
    nullptr, // 379
    nullptr, // 380
    nullptr, // 381
    nullptr, // 382
    nullptr, // 383
    nullptr, // 384
    nullptr, // 385
    nullptr, // 386
    nullptr, // 387
    nullptr, // 388
    nullptr, // 389
    nullptr, // 390
    nullptr, // 391
    nullptr, // 392
    nullptr, // 393
    nullptr, // 394
    nullptr, // 395
    nullptr, // 396
    nullptr, // 397
    nullptr, // 398
    nullptr, // 399
    nullptr, // 400
    nullptr, // 401
    nullptr, // 402
    nullptr, // 403
    nullptr, // 404
    nullptr, // 405
    nullptr, // 406
    nullptr, // 407
    nullptr, // 408
    nullptr, // 409
    nullptr, // 410
    nullptr, // 411
    nullptr, // 412
    nullptr, // 413
    nullptr, // 414
    nullptr, // 415
    nullptr, // 416
    nullptr, // 417
    nullptr, // 418
    nullptr, // 419
    nullptr, // 420
    nullptr, // 421
    nullptr, // 422
    nullptr, // 423
    nullptr, // 424
    nullptr, // 425
    nullptr, // 426
    nullptr, // 427
    nullptr, // 428
    nullptr, // 429
    nullptr, // 430
    nullptr, // 431
    nullptr, // 432
    nullptr, // 433
    nullptr, // 434
    nullptr, // 435
    nullptr, // 436
    nullptr, // 437
    nullptr, // 438
    nullptr, // 439
    nullptr, // 440
    nullptr, // 441
    nullptr, // 442
    nullptr, // 443
    nullptr, // 444
    nullptr, // 445
    nullptr, // 446
    nullptr, // 447
    nullptr, // 448
    nullptr, // 449
    nullptr, // 450
    nullptr, // 451
    nullptr, // 452
    nullptr, // 453
    nullptr, // 454
    nullptr, // 455
    nullptr, // 456
    nullptr, // 457
    nullptr, // 458
    nullptr, // 459
    nullptr, // 460
    nullptr, // 461
    nullptr, // 462
    nullptr, // 463
    nullptr, // 464
    nullptr, // 465
    nullptr, // 466
    nullptr, // 467
    nullptr, // 468
    nullptr, // 469
    nullptr, // 470
    nullptr, // 471
    nullptr, // 472
    nullptr, // 473
    nullptr, // 474
    nullptr, // 475
    nullptr, // 476
    nullptr, // 477
    nullptr, // 478
    nullptr, // 479
    nullptr, // 480
    nullptr, // 481
    nullptr, // 482
    nullptr, // 483
    nullptr, // 484
    nullptr, // 485
    nullptr, // 486
    nullptr, // 487
    nullptr, // 488
    nullptr, // 489
    nullptr, // 490
    nullptr, // 491
    nullptr, // 492
    nullptr, // 493
    nullptr, // 494
    nullptr, // 495
    nullptr, // 496
    nullptr, // 497
    nullptr, // 498
    nullptr, // 499
    nullptr, // 500
    nullptr, // 501
    nullptr, // 502
    nullptr, // 503
    nullptr, // 504
    nullptr, // 505
    nullptr, // 506
    nullptr, // 507
    nullptr, // 508
    nullptr, // 509
    nullptr, // 510
    nullptr, // 511
    nullptr, // 512
    nullptr, // 513
    nullptr, // 514
    nullptr, // 515
    nullptr, // 516
    nullptr, // 517
    nullptr, // 518
    nullptr, // 519
    nullptr, // 520
    nullptr, // 521
    nullptr, // 522
    nullptr, // 523
    nullptr, // 524
    nullptr, // 525
    nullptr, // 526
    nullptr, // 527
    nullptr, // 528
    nullptr, // 529
    nullptr, // 530
    nullptr, // 531
    nullptr, // 532
    nullptr, // 533
    nullptr, // 534
    nullptr, // 535
    nullptr, // 536
    nullptr, // 537
    nullptr, // 538
    nullptr, // 539
    nullptr, // 540
    nullptr, // 541
    nullptr, // 542
    nullptr, // 543
    nullptr, // 544
    nullptr, // 545
    nullptr, // 546
    nullptr, // 547
    nullptr, // 548
    nullptr, // 549
    nullptr, // 550
    nullptr, // 551
    nullptr, // 552
    nullptr, // 553
    nullptr, // 554
    nullptr, // 555
    nullptr, // 556
    nullptr, // 557
    nullptr, // 558
    nullptr, // 559
    nullptr, // 560
    nullptr, // 561
    nullptr, // 562
    nullptr, // 563
    nullptr, // 564
    nullptr, // 565
    nullptr, // 566
    nullptr, // 567
    nullptr, // 568
    nullptr, // 569
    nullptr, // 570
    nullptr, // 571
    nullptr, // 572
    nullptr, // 573
    nullptr, // 574
    nullptr, // 575
    nullptr, // 576
    nullptr, // 577
    nullptr, // 578
    nullptr, // 579
    nullptr, // 580
    nullptr, // 581
    nullptr, // 582
    nullptr, // 583
    nullptr, // 584
    nullptr, // 585
    nullptr, // 586
    nullptr, // 587
    nullptr, // 588
    nullptr, // 589
    nullptr, // 590
    nullptr, // 591
    nullptr, // 592
    nullptr, // 593
    nullptr, // 594
    nullptr, // 595
    nullptr, // 596
    nullptr, // 597
    nullptr, // 598
    nullptr, // 599
    "PATCH_ETC_ADDITIONAL_DAMPER_RESONANCE_NOISE_VOLUME", // 600
    "PATCH_ETC_ADDITIONAL_DATA_VERSION", // 601
    "PATCH_ETC_ADDITIONAL_RESERVED_0", // 602
    "PATCH_ETC_ADDITIONAL_RESERVED_1", // 603
    "PATCH_ETC_ADDITIONAL_RESERVED_2", // 604
    "PATCH_ETC_MIDI_OUTCH", // 605
    "PATCH_ETC_MIDI_INCH", // 606
    "PATCH_ETC_MIDI_GENOUT", // 607
    "PATCH_ETC_MIDI_MIDIOUT", // 608
    "PATCH_ETC_MIDI_USBOUT", // 609
    "PATCH_ETC_PEDAL_ON_VALUE", // 610
    "PATCH_ETC_PEDAL_ON_RATE", // 611
    "PATCH_ETC_PEDAL_OFF_VALUE", // 612
    "PATCH_ETC_PEDAL_OFF_RATE", // 613
    "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_PARAM", // 614
    "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_VALUE", // 615
    "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_MIN", // 616
    "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_MAX", // 617
    "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_MSB", // 618
    "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_LSB", // 619
    "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_DATATYPE", // 620
    "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_ADDITIONAL_PEDAL_TOGGLE_FLAG", // 621
    "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_ADDITIONAL_RESERVED_1", // 622
    "PATCH_TONE_NAME", // 623
    "PATCH_TONE_KEYON_TIMBRE_TYPE", // 624
    "PATCH_TONE_KEYON_TIMBRE_NUM", // 625
    "PATCH_TONE_KEYON_PRONOUNCE_KFF_TOUCH_SENS", // 626
    "PATCH_TONE_KEYON_PRONOUNCE_TVF_TOUCH_SENS", // 627
    "PATCH_TONE_KEYON_PRONOUNCE_TVA_TOUCH_SENS", // 628
    "PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL", // 629
    "PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE", // 630
    "PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_CUTOFF", // 631
    "PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_GAIN", // 632
    "PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_ENV_LEVEL", // 633
    "PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_ENV_RATE", // 634
    "PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_CUTOFF", // 635
    "PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_RESONANCE", // 636
    "PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENVELOPE_DEPTH", // 637
    "PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_LEVEL", // 638
    "PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_RATE", // 639
    "PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_LEVEL", // 640
    "PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_RATE", // 641
    "PATCH_TONE_KEYOFF_TIMBRE_TYPE", // 642
    "PATCH_TONE_KEYOFF_TIMBRE_NUM", // 643
    "PATCH_TONE_KEYOFF_PRONOUNCE_KFF_TOUCH_SENS", // 644
    "PATCH_TONE_KEYOFF_PRONOUNCE_TVF_TOUCH_SENS", // 645
    "PATCH_TONE_KEYOFF_PRONOUNCE_TVA_TOUCH_SENS", // 646
    "PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL", // 647
    "PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE", // 648
    "PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_CUTOFF", // 649
    "PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_GAIN", // 650
    "PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_ENV_LEVEL", // 651
    "PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_ENV_RATE", // 652
    "PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_CUTOFF", // 653
    "PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_RESONANCE", // 654
    "PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_ENVELOPE_DEPTH", // 655
    "PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_ENV_LEVEL", // 656
    "PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_ENV_RATE", // 657
    "PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVA_ENV_LEVEL", // 658
    "PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVA_ENV_RATE", // 659
    "PATCH_TONE_TRIGGER_PRONOUNCE", // 660
    "PATCH_TONE_KEYOFF_VELOCITY_SELECTOR", // 661
    "PATCH_TONE_OCT_SHIFT", // 662
    "PATCH_TONE_LINE_SELECT", // 663
    "PATCH_TONE_LEVEL", // 664
    "PATCH_TONE_TVA_KEYOFF_TOUCH_TBL", // 665
    "PATCH_TONE_TVA_RATE_KEYOFF_DEPTH", // 666
    "PATCH_TONE_TVF_KEYOFF_TOUCH_TBL", // 667
    "PATCH_TONE_TVF_RATE_KEYOFF_DEPTH", // 668
    "PATCH_TONE_KFF_KEYOFF_TOUCH_TBL", // 669
    "PATCH_TONE_KFF_RATE_KEYOFF_DEPTH", // 670
    "PATCH_TONE_SYS_FX_SEND_OVERRIDE", // 671
    "PATCH_TONE_SYS_FX_SEND_CHO_SEND", // 672
    "PATCH_TONE_SYS_FX_SEND_REV_SEND", // 673
    "PATCH_TONE_SYS_FX_SEND_DEL_SEND", // 674
    "PATCH_TONE_LFO_VIB_WAVE", // 675
    "PATCH_TONE_LFO_VIB_RATE", // 676
    "PATCH_TONE_LFO_VIB_AUTO_DELAY", // 677
    "PATCH_TONE_LFO_VIB_AUTO_RISE", // 678
    "PATCH_TONE_LFO_VIB_AUTO_DEPTH", // 679
    "PATCH_TONE_LFO_VIB_MOD_DEPTH", // 680
    "PATCH_TONE_LFO_VIB_AFTER_DEPTH", // 681
    "PATCH_TONE_LFO_LFO_WAVE", // 682
    "PATCH_TONE_LFO_LFO_RATE", // 683
    "PATCH_TONE_LFO_LFO_FIL_AUTO_DELAY", // 684
    "PATCH_TONE_LFO_LFO_FIL_AUTO_RISE", // 685
    "PATCH_TONE_LFO_LFO_FIL_AUTO_DEPTH", // 686
    "PATCH_TONE_LFO_LFO_FIL_MOD_DEPTH", // 687
    "PATCH_TONE_LFO_LFO_FIL_AFTER_DEPTH", // 688
    "PATCH_TONE_LFO_LFO_AMP_AUTO_DELAY", // 689
    "PATCH_TONE_LFO_LFO_AMP_AUTO_RISE", // 690
    "PATCH_TONE_LFO_LFO_AMP_AUTO_DEPTH", // 691
    "PATCH_TONE_LFO_LFO_AMP_MOD_DEPTH", // 692
    "PATCH_TONE_LFO_LFO_AMP_AFTER_DEPTH", // 693
    "PATCH_TONE_EXTTBL_NUM", // 694
    "PATCH_TONE_EXTTBL_TYPE", // 695
    "PATCH_TONE_STRETCH_TUNING", // 696
    "PATCH_TONE_CHANGED", // 697
    "PATCH_TONE_DYNAMIC_PANNING", // 698
    "PATCH_TONE_DSPPAN", // 699
    "PATCH_TONE_DSP_NAME", // 700
    "PATCH_TONE_DSP_ALGORITHM", // 701
    "PATCH_TONE_DSP_PARAMETER7", // 702
    "PATCH_TONE_DSP_PARAMETER16", // 703
    "PATCH_TONE_ACOUSTIC_SIM_HAMMER_RESPONSE_ENABLE", // 704
    "PATCH_TONE_ACOUSTIC_SIM_HAMMER_RESPONSE_TABLE", // 705
    "PATCH_TONE_ACOUSTIC_SIM_HAMMER_TOUCH_TABLE", // 706
    "PATCH_TONE_ACOUSTIC_SIM_LID_SIMULATOR_ENABLE", // 707
    "PATCH_TONE_ACOUSTIC_SIM_LID_SIMULATOR_TABLE", // 708
    "PATCH_TONE_ACOUSTIC_SIM_LID_SIMULATOR_DEPTH", // 709
    "PATCH_TONE_ACOUSTIC_SIM_RESONATOR_NUMBER", // 710
    "PATCH_TONE_ACOUSTIC_SIM_DAMPER_RESO_ENABLE", // 711
    "PATCH_TONE_ACOUSTIC_SIM_STRING_RESO_ENABLE", // 712
    "PATCH_TONE_ACOUSTIC_SIM_DAMPER_RESO_DEPTH", // 713
    "PATCH_TONE_ACOUSTIC_SIM_STRING_RESO_DEPTH", // 714
    "PATCH_TONE_ACOUSTIC_SIM_DAMPER_RESO_NOISE_ENABLE", // 715
    "PATCH_TONE_ADDITIONAL_PORTAMENTO_TIME", // 716
    "PATCH_TONE_ADDITIONAL_PORTAMENTO_MODE", // 717
    "PATCH_TONE_ADDITIONAL_LEGATO_ONOFF", // 718
    "PATCH_TONE_ADDITIONAL_MONOMODE_ONOFF", // 719
    "PATCH_TONE_ADDITIONAL_DATA_VERSION", // 720
    "PATCH_TONE_ADDITIONAL_KEY_OCT_SHIFT", // 721
    "PATCH_TONE_ADDITIONAL_CHROMATIC", // 722
    "PATCH_TONE_ADDITIONAL_BANK_MSB", // 723
    "PATCH_TONE_ADDITIONAL_BANK_LSB", // 724
    "PATCH_TONE_ADDITIONAL_PROG_CHANGE", // 725
    "PATCH_TONE_ADDITIONAL_RESERVED_1", // 726
    "PATCH_TONE_ADDITIONAL_RESERVED_2", // 727
    "PATCH_TONE_ADDITIONAL_PITCH_BEND_MODE", // 728
    "PATCH_TONE_ADDITIONAL_XG_BANKPROG", // 729
    "PATCH_LAYERTONE_OSC_ONOFF", // 730
    "PATCH_LAYERTONE_OSC_SPLIT_NUMBER", // 731
    "PATCH_LAYERTONE_OSC_SPLIT_UI_NUMBER", // 732
    "PATCH_LAYERTONE_OSC_PRONOUNCIATION_KEYOFF", // 733
    "PATCH_LAYERTONE_OSC_KEY_RANGE_LOW", // 734
    "PATCH_LAYERTONE_OSC_KEY_RANGE_HIGH", // 735
    "PATCH_LAYERTONE_OSC_VELOCITY_RANGE_LOW", // 736
    "PATCH_LAYERTONE_OSC_VELOCITY_RANGE_HIGH", // 737
    "PATCH_LAYERTONE_OSC_DSP", // 738
    "PATCH_LAYERTONE_OSC_REVERB_SEND", // 739
    "PATCH_LAYERTONE_OSC_CHORUS_SEND", // 740
    "PATCH_LAYERTONE_OSC_DELAY_SEND", // 741
    "PATCH_LAYERTONE_OSC_PITCH_LFO_LAYER_DEPTH", // 742
    "PATCH_LAYERTONE_OSC_FILTER_LFO_LAYER_DEPTH", // 743
    "PATCH_LAYERTONE_OSC_AMP_LFO_LAYER_DEPTH", // 744
    "PATCH_LAYERTONE_OSC_PITCH_PITCH_KEYCENT_PITCH_KEY", // 745
    "PATCH_LAYERTONE_OSC_PITCH_PITCH_KEYCENT_PITCH_CENT", // 746
    "PATCH_LAYERTONE_OSC_PITCH_OCTAVE_SHIFT", // 747
    "PATCH_LAYERTONE_OSC_PITCH_KEY_FOLLOW", // 748
    "PATCH_LAYERTONE_OSC_PITCH_KEY_FOLLOW_BASE", // 749
    "PATCH_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_LEVEL", // 750
    "PATCH_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_TIME", // 751
    "PATCH_LAYERTONE_OSC_PITCH_SPLIT_SHIFT", // 752
    "PATCH_LAYERTONE_OSC_FILTER_TYPE", // 753
    "PATCH_LAYERTONE_OSC_FILTER_CUTOFF", // 754
    "PATCH_LAYERTONE_OSC_FILTER_RESONANCE", // 755
    "PATCH_LAYERTONE_OSC_FILTER_TOUCH_SENSITIVITY", // 756
    "PATCH_LAYERTONE_OSC_FILTER_KEY_FOLLOW", // 757
    "PATCH_LAYERTONE_OSC_FILTER_KEY_FOLLOW_BASE", // 758
    "PATCH_LAYERTONE_OSC_FILTER_ENVELOPE_DEPTH", // 759
    "PATCH_LAYERTONE_OSC_FILTER_FILTER_ENVELOPE_LEVEL", // 760
    "PATCH_LAYERTONE_OSC_FILTER_FILTER_ENVELOPE_TIME", // 761
    "PATCH_LAYERTONE_OSC_AMP_VOLUME", // 762
    "PATCH_LAYERTONE_OSC_AMP_PAN", // 763
    "PATCH_LAYERTONE_OSC_AMP_TOUCH_SENSITIVITY", // 764
    "PATCH_LAYERTONE_OSC_AMP_KEY_FOLLOW", // 765
    "PATCH_LAYERTONE_OSC_AMP_KEY_FOLLOW_BASE", // 766
    "PATCH_LAYERTONE_OSC_AMP_AMP_ENVELOPE_LEVEL", // 767
    "PATCH_LAYERTONE_OSC_AMP_AMP_ENVELOPE_TIME", // 768
    "PATCH_LAYERTONE_OSC_ADDITIONAL_FILTER_HIGH_KEY_FOLLOW", // 769
    "PATCH_LAYERTONE_OSC_ADDITIONAL_FILTER_HIGH_KEY_FOLLOW_BASE", // 770
    "PATCH_LAYERTONE_OSC_ADDITIONAL_AMP_HIGH_KEY_FOLLOW", // 771
    "PATCH_LAYERTONE_OSC_ADDITIONAL_AMP_HIGH_KEY_FOLLOW_BASE", // 772
    "PATCH_LAYERTONE_OSC_ADDITIONAL_FILTER_ENV_DECAY_TIME_KEY_FOLLOW", // 773
    "PATCH_LAYERTONE_OSC_ADDITIONAL_AMP_ENV_DECAY_TIME_KEY_FOLLOW", // 774
    "PATCH_LAYERTONE_VOLUME", // 775
    "PATCH_LAYERTONE_DETUNE_NUMBER", // 776
    "PATCH_LAYERTONE_PITCH_LOCK", // 777
    "PATCH_LAYERTONE_MODE", // 778
    "PATCH_LAYERTONE_LFO_VIB_WAVE", // 779
    "PATCH_LAYERTONE_LFO_VIB_RATE", // 780
    "PATCH_LAYERTONE_LFO_VIB_AUTO_DELAY", // 781
    "PATCH_LAYERTONE_LFO_VIB_AUTO_RISE", // 782
    "PATCH_LAYERTONE_LFO_VIB_AUTO_DEPTH", // 783
    "PATCH_LAYERTONE_LFO_VIB_MOD_DEPTH", // 784
    "PATCH_LAYERTONE_LFO_VIB_AFTER_DEPTH", // 785
    "PATCH_LAYERTONE_LFO_LFO_WAVE", // 786
    "PATCH_LAYERTONE_LFO_LFO_RATE", // 787
    "PATCH_LAYERTONE_LFO_LFO_FIL_AUTO_DELAY", // 788
    "PATCH_LAYERTONE_LFO_LFO_FIL_AUTO_RISE", // 789
    "PATCH_LAYERTONE_LFO_LFO_FIL_AUTO_DEPTH", // 790
    "PATCH_LAYERTONE_LFO_LFO_FIL_MOD_DEPTH", // 791
    "PATCH_LAYERTONE_LFO_LFO_FIL_AFTER_DEPTH", // 792
    "PATCH_LAYERTONE_LFO_LFO_AMP_AUTO_DELAY", // 793
    "PATCH_LAYERTONE_LFO_LFO_AMP_AUTO_RISE", // 794
    "PATCH_LAYERTONE_LFO_LFO_AMP_AUTO_DEPTH", // 795
    "PATCH_LAYERTONE_LFO_LFO_AMP_MOD_DEPTH", // 796
    "PATCH_LAYERTONE_LFO_LFO_AMP_AFTER_DEPTH", // 797
    "PATCH_LAYERTONE_ADDITIONAL_RESERVED_0", // 798
    "PATCH_DRUM_INSTRUMENTS_ASSIGN_GROUP", // 799
    "PATCH_DRUM_INSTRUMENTS_LINE_SELECT", // 800
    "PATCH_DRUM_INSTRUMENTS_RX_NOTEOFF", // 801
    "PATCH_DRUM_INSTRUMENTS_DCO_NUMBER", // 802
    "PATCH_DRUM_INSTRUMENTS_MUTE", // 803
    "PATCH_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT", // 804
    "PATCH_DRUM_INSTRUMENTS_TVF_CUTOFF", // 805
    "PATCH_DRUM_INSTRUMENTS_TVF_RESONANCE", // 806
    "PATCH_DRUM_INSTRUMENTS_TVF_ENVELOPE_DEPTH", // 807
    "PATCH_DRUM_INSTRUMENTS_VOLUME", // 808
    "PATCH_DRUM_INSTRUMENTS_PAN", // 809
    "PATCH_DRUM_INSTRUMENTS_CHORUS_SEND", // 810
    "PATCH_DRUM_INSTRUMENTS_REVERB_SEND", // 811
    "PATCH_DRUM_INSTRUMENTS_DELAY_SEND", // 812
    "PATCH_DRUM_INSTRUMENTS_DSP", // 813
    "PATCH_DRUM_INSTRUMENTS_SPLITS_UI_NUMBER", // 814
    "PATCH_DRUM_INSTRUMENTS_PITCH_ENVELOPE_LEVEL", // 815
    "PATCH_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE", // 816
    "PATCH_DRUM_INSTRUMENTS_TVF_ENVELOPE_INIT_LEVEL", // 817
    "PATCH_DRUM_INSTRUMENTS_TVF_ENVELOPE_ATTACK_TIME", // 818
    "PATCH_DRUM_INSTRUMENTS_TVF_ENVELOPE_ATTACK_LEVEL", // 819
    "PATCH_DRUM_INSTRUMENTS_TVF_ENVELOPE_DECAY_TIME", // 820
    "PATCH_DRUM_INSTRUMENTS_TVF_ENVELOPE_DECAY_LEVEL", // 821
    "PATCH_DRUM_INSTRUMENTS_TVA_ENVELOPE_INIT_LEVEL", // 822
    "PATCH_DRUM_INSTRUMENTS_TVA_ENVELOPE_ATTACK_TIME", // 823
    "PATCH_DRUM_INSTRUMENTS_TVA_ENVELOPE_ATTACK_LEVEL", // 824
    "PATCH_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_TIME", // 825
    "PATCH_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_LEVEL", // 826
    "PATCH_DRUM_INSTRUMENTS_ADDITIONAL_RESERVED_0", // 827
    "PATCH_DRUM_INSTRUMENTS_SPLITS_NUMBER", // 828
    "PATCH_DRUM_INSTRUMENTS_SPLITS_VELOCITY_RANGE_LOW", // 829
    "PATCH_DRUM_INSTRUMENTS_SPLITS_VELOCITY_RANGE_HIGH", // 830
    "PATCH_DRUM_INSTRUMENTS_SPLITS_VOLUME", // 831
    "PATCH_DRUM_INSTRUMENTS_SPLITS_PAN", // 832
    "PATCH_DRUM_INSTRUMENTS_SPLITS_LFO_SELECT", // 833
    "PATCH_DRUM_ADDITIONAL_RESERVED_0", // 834
    "PATCH_DRUM_LFO_VIB_WAVE", // 835
    "PATCH_DRUM_LFO_VIB_RATE", // 836
    "PATCH_DRUM_LFO_VIB_AUTO_DELAY", // 837
    "PATCH_DRUM_LFO_VIB_AUTO_RISE", // 838
    "PATCH_DRUM_LFO_VIB_AUTO_DEPTH", // 839
    "PATCH_DRUM_LFO_VIB_MOD_DEPTH", // 840
    "PATCH_DRUM_LFO_VIB_AFTER_DEPTH", // 841
    "PATCH_DRUM_LFO_LFO_WAVE", // 842
    "PATCH_DRUM_LFO_LFO_RATE", // 843
    "PATCH_DRUM_LFO_LFO_FIL_AUTO_DELAY", // 844
    "PATCH_DRUM_LFO_LFO_FIL_AUTO_RISE", // 845
    "PATCH_DRUM_LFO_LFO_FIL_AUTO_DEPTH", // 846
    "PATCH_DRUM_LFO_LFO_FIL_MOD_DEPTH", // 847
    "PATCH_DRUM_LFO_LFO_FIL_AFTER_DEPTH", // 848
    "PATCH_DRUM_LFO_LFO_AMP_AUTO_DELAY", // 849
    "PATCH_DRUM_LFO_LFO_AMP_AUTO_RISE", // 850
    "PATCH_DRUM_LFO_LFO_AMP_AUTO_DEPTH", // 851
    "PATCH_DRUM_LFO_LFO_AMP_MOD_DEPTH", // 852
    "PATCH_DRUM_LFO_LFO_AMP_AFTER_DEPTH", // 853
};

const int ids_PATCH[411] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 80, 81, 82, 83,
    84, 85, 86, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 128, 129,
    130, 131, 132, 133, 134, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 192,
    193, 194, 195, 196, 197, 198, 199, 200, 224, 225, 226, 227, 228, 229, 230, 231,
    232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 245, 246, 247,
    248, 249, 250, 251, 252, 253, 254, 255, 256, 257, 258, 259, 260, 261, 262, 263,
    264, 265, 266, 267, 268, 269, 270, 271, 272, 273, 274, 275, 276, 277, 278, 279,
    280, 281, 282, 283, 284, 285, 286, 287, 288, 289, 290, 291, 292, 293, 294, 295,
    296, 297, 298, 299, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311,
    312, 313, 314, 315, 316, 317, 318, 319, 320, 321, 322, 323, 324, 600, 601, 602,
    603, 604, 605, 606, 607, 608, 609, 610, 611, 612, 613, 614, 615, 616, 617, 618,
    619, 620, 621, 622, 623, 624, 625, 626, 627, 628, 629, 630, 631, 632, 633, 634,
    635, 636, 637, 638, 639, 640, 641, 642, 643, 644, 645, 646, 647, 648, 649, 650,
    651, 652, 653, 654, 655, 656, 657, 658, 659, 660, 661, 662, 663, 664, 665, 666,
    667, 668, 669, 670, 671, 672, 673, 674, 675, 676, 677, 678, 679, 680, 681, 682,
    683, 684, 685, 686, 687, 688, 689, 690, 691, 692, 693, 694, 695, 696, 697, 698,
    699, 700, 701, 702, 703, 704, 705, 706, 707, 708, 709, 710, 711, 712, 713, 714,
    715, 716, 717, 718, 719, 720, 721, 722, 723, 724, 725, 726, 727, 728, 729, 730,
    731, 732, 733, 734, 735, 736, 737, 738, 739, 740, 741, 742, 743, 744, 745, 746,
    747, 748, 749, 750, 751, 752, 753, 754, 755, 756, 757, 758, 759, 760, 761, 762,
    763, 764, 765, 766, 767, 768, 769, 770, 771, 772, 773, 774, 775, 776, 777, 778,
    779, 780, 781, 782, 783, 784, 785, 786, 787, 788, 789, 790, 791, 792, 793, 794,
    795, 796, 797, 798, 799, 800, 801, 802, 803, 804, 805, 806, 807, 808, 809, 810,
    811, 812, 813, 814, 815, 816, 817, 818, 819, 820, 821, 822, 823, 824, 825, 826,
    827, 828, 829, 830, 831, 832, 833, 834, 835, 836, 837, 838, 839, 840, 841, 842,
    843, 844, 845, 846, 847, 848, 849, 850, 851, 852, 853,
};

const char *const names_TONE[107] = {
    "TONE_TONE_NAME", // 0
    "TONE_TONE_KEYON_TIMBRE_TYPE", // 1
    "TONE_TONE_KEYON_TIMBRE_NUM", // 2
    "TONE_TONE_KEYON_PRONOUNCE_KFF_TOUCH_SENS", // 3
    "TONE_TONE_KEYON_PRONOUNCE_TVF_TOUCH_SENS", // 4
    "TONE_TONE_KEYON_PRONOUNCE_TVA_TOUCH_SENS", // 5
    "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL", // 6
    "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE", // 7
    "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_CUTOFF", // 8
    "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_GAIN", // 9
    "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_ENV_LEVEL", // 10
    "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_ENV_RATE", // 11
    "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_CUTOFF", // 12
    "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_RESONANCE", // 13
    "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENVELOPE_DEPTH", // 14
    "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_LEVEL", // 15
    "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_RATE", // 16
    "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_LEVEL", // 17
    "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_RATE", // 18
    "TONE_TONE_KEYOFF_TIMBRE_TYPE", // 19
    "TONE_TONE_KEYOFF_TIMBRE_NUM", // 20
    "TONE_TONE_KEYOFF_PRONOUNCE_KFF_TOUCH_SENS", // 21
    "TONE_TONE_KEYOFF_PRONOUNCE_TVF_TOUCH_SENS", // 22
    "TONE_TONE_KEYOFF_PRONOUNCE_TVA_TOUCH_SENS", // 23
    "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL", // 24
    "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE", // 25
    "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_CUTOFF", // 26
    "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_GAIN", // 27
    "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_ENV_LEVEL", // 28
    "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_ENV_RATE", // 29
    "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_CUTOFF", // 30
    "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_RESONANCE", // 31
    "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_ENVELOPE_DEPTH", // 32
    "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_ENV_LEVEL", // 33
    "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_ENV_RATE", // 34
    "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVA_ENV_LEVEL", // 35
    "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVA_ENV_RATE", // 36
    "TONE_TONE_TRIGGER_PRONOUNCE", // 37
    "TONE_TONE_KEYOFF_VELOCITY_SELECTOR", // 38
    "TONE_TONE_OCT_SHIFT", // 39
    "TONE_TONE_LINE_SELECT", // 40
    "TONE_TONE_LEVEL", // 41
    "TONE_TONE_TVA_KEYOFF_TOUCH_TBL", // 42
    "TONE_TONE_TVA_RATE_KEYOFF_DEPTH", // 43
    "TONE_TONE_TVF_KEYOFF_TOUCH_TBL", // 44
    "TONE_TONE_TVF_RATE_KEYOFF_DEPTH", // 45
    "TONE_TONE_KFF_KEYOFF_TOUCH_TBL", // 46
    "TONE_TONE_KFF_RATE_KEYOFF_DEPTH", // 47
    "TONE_TONE_SYS_FX_SEND_OVERRIDE", // 48
    "TONE_TONE_SYS_FX_SEND_CHO_SEND", // 49
    "TONE_TONE_SYS_FX_SEND_REV_SEND", // 50
    "TONE_TONE_SYS_FX_SEND_DEL_SEND", // 51
    "TONE_TONE_LFO_VIB_WAVE", // 52
    "TONE_TONE_LFO_VIB_RATE", // 53
    "TONE_TONE_LFO_VIB_AUTO_DELAY", // 54
    "TONE_TONE_LFO_VIB_AUTO_RISE", // 55
    "TONE_TONE_LFO_VIB_AUTO_DEPTH", // 56
    "TONE_TONE_LFO_VIB_MOD_DEPTH", // 57
    "TONE_TONE_LFO_VIB_AFTER_DEPTH", // 58
    "TONE_TONE_LFO_LFO_WAVE", // 59
    "TONE_TONE_LFO_LFO_RATE", // 60
    "TONE_TONE_LFO_LFO_FIL_AUTO_DELAY", // 61
    "TONE_TONE_LFO_LFO_FIL_AUTO_RISE", // 62
    "TONE_TONE_LFO_LFO_FIL_AUTO_DEPTH", // 63
    "TONE_TONE_LFO_LFO_FIL_MOD_DEPTH", // 64
    "TONE_TONE_LFO_LFO_FIL_AFTER_DEPTH", // 65
    "TONE_TONE_LFO_LFO_AMP_AUTO_DELAY", // 66
    "TONE_TONE_LFO_LFO_AMP_AUTO_RISE", // 67
    "TONE_TONE_LFO_LFO_AMP_AUTO_DEPTH", // 68
    "TONE_TONE_LFO_LFO_AMP_MOD_DEPTH", // 69
    "TONE_TONE_LFO_LFO_AMP_AFTER_DEPTH", // 70
    "TONE_TONE_EXTTBL_NUM", // 71
    "TONE_TONE_EXTTBL_TYPE", // 72
    "TONE_TONE_STRETCH_TUNING", // 73
    "TONE_TONE_CHANGED", // 74
    "TONE_TONE_DYNAMIC_PANNING", // 75
    "TONE_TONE_DSPPAN", // 76
    "TONE_TONE_DSP_NAME", // 77
    "TONE_TONE_DSP_ALGORITHM", // 78
    "TONE_TONE_DSP_PARAMETER7", // 79
    "TONE_TONE_DSP_PARAMETER16", // 80
    "TONE_TONE_ACOUSTIC_SIM_HAMMER_RESPONSE_ENABLE", // 81
    "TONE_TONE_ACOUSTIC_SIM_HAMMER_RESPONSE_TABLE", // 82
    "TONE_TONE_ACOUSTIC_SIM_HAMMER_TOUCH_TABLE", // 83
    "TONE_TONE_ACOUSTIC_SIM_LID_SIMULATOR_ENABLE", // 84
    "TONE_TONE_ACOUSTIC_SIM_LID_SIMULATOR_TABLE", // 85
    "TONE_TONE_ACOUSTIC_SIM_LID_SIMULATOR_DEPTH", // 86
    "TONE_TONE_ACOUSTIC_SIM_RESONATOR_NUMBER", // 87
    "TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_ENABLE", // 88
    "TONE_TONE_ACOUSTIC_SIM_STRING_RESO_ENABLE", // 89
    "TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_DEPTH", // 90
    "TONE_TONE_ACOUSTIC_SIM_STRING_RESO_DEPTH", // 91
    "TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_NOISE_ENABLE", // 92
    "TONE_TONE_ADDITIONAL_PORTAMENTO_TIME", // 93
    "TONE_TONE_ADDITIONAL_PORTAMENTO_MODE", // 94
    "TONE_TONE_ADDITIONAL_LEGATO_ONOFF", // 95
    "TONE_TONE_ADDITIONAL_MONOMODE_ONOFF", // 96
    "TONE_TONE_ADDITIONAL_DATA_VERSION", // 97
    "TONE_TONE_ADDITIONAL_KEY_OCT_SHIFT", // 98
    "TONE_TONE_ADDITIONAL_CHROMATIC", // 99
    "TONE_TONE_ADDITIONAL_BANK_MSB", // 100
    "TONE_TONE_ADDITIONAL_BANK_LSB", // 101
    "TONE_TONE_ADDITIONAL_PROG_CHANGE", // 102
    "TONE_TONE_ADDITIONAL_RESERVED_1", // 103
    "TONE_TONE_ADDITIONAL_RESERVED_2", // 104
    "TONE_TONE_ADDITIONAL_PITCH_BEND_MODE", // 105
    "TONE_TONE_ADDITIONAL_XG_BANKPROG", // 106
};

const int ids_TONE[107] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
    48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,
    64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79,
    80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95,
    96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106,
};

const char *const names_PIANO[30] = {
    "PIANO_PIANO_LAYER_ENABLE", // 0
    "PIANO_PIANO_LAYER_TUNE_TBL", // 1
    "PIANO_PIANO_LAYER_PITCH_KEYCENT_PITCH_KEY", // 2
    "PIANO_PIANO_LAYER_PITCH_KEYCENT_PITCH_CENT", // 3
    "PIANO_PIANO_LAYER_VOLUME", // 4
    "PIANO_PIANO_LAYER_PAN", // 5
    "PIANO_PIANO_LAYER_PAN_KEYSCALING_TBL", // 6
    "PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_RANGE_TOP", // 7
    "PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_DAMPER_DISABLE", // 8
    "PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_NUMBER", // 9
    "PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_LEVEL", // 10
    "PIANO_LFO_VIB_WAVE", // 11
    "PIANO_LFO_VIB_RATE", // 12
    "PIANO_LFO_VIB_AUTO_DELAY", // 13
    "PIANO_LFO_VIB_AUTO_RISE", // 14
    "PIANO_LFO_VIB_AUTO_DEPTH", // 15
    "PIANO_LFO_VIB_MOD_DEPTH", // 16
    "PIANO_LFO_VIB_AFTER_DEPTH", // 17
    "PIANO_LFO_LFO_WAVE", // 18
    "PIANO_LFO_LFO_RATE", // 19
    "PIANO_LFO_LFO_FIL_AUTO_DELAY", // 20
    "PIANO_LFO_LFO_FIL_AUTO_RISE", // 21
    "PIANO_LFO_LFO_FIL_AUTO_DEPTH", // 22
    "PIANO_LFO_LFO_FIL_MOD_DEPTH", // 23
    "PIANO_LFO_LFO_FIL_AFTER_DEPTH", // 24
    "PIANO_LFO_LFO_AMP_AUTO_DELAY", // 25
    "PIANO_LFO_LFO_AMP_AUTO_RISE", // 26
    "PIANO_LFO_LFO_AMP_AUTO_DEPTH", // 27
    "PIANO_LFO_LFO_AMP_MOD_DEPTH", // 28
    "PIANO_LFO_LFO_AMP_AFTER_DEPTH", // 29
};

const int ids_PIANO[30] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
};

const char *const names_MELODY[28] = {
    "MELODY_VOLUME", // 0
    "MELODY_DCO_NUMBER", // 1
    "MELODY_REDAMPER_ENABLE", // 2
    "MELODY_PAN_KEYSCALING_TBL", // 3
    "MELODY_MELODY_SPLITS_NUMBER", // 4
    "MELODY_MELODY_SPLITS_VELOCITY_RANGE_LOW", // 5
    "MELODY_MELODY_SPLITS_VELOCITY_RANGE_HIGH", // 6
    "MELODY_MELODY_SPLITS_KEY_RANGE_LOW", // 7
    "MELODY_MELODY_SPLITS_KEY_RANGE_HIGH", // 8
    "MELODY_LFO_VIB_WAVE", // 9
    "MELODY_LFO_VIB_RATE", // 10
    "MELODY_LFO_VIB_AUTO_DELAY", // 11
    "MELODY_LFO_VIB_AUTO_RISE", // 12
    "MELODY_LFO_VIB_AUTO_DEPTH", // 13
    "MELODY_LFO_VIB_MOD_DEPTH", // 14
    "MELODY_LFO_VIB_AFTER_DEPTH", // 15
    "MELODY_LFO_LFO_WAVE", // 16
    "MELODY_LFO_LFO_RATE", // 17
    "MELODY_LFO_LFO_FIL_AUTO_DELAY", // 18
    "MELODY_LFO_LFO_FIL_AUTO_RISE", // 19
    "MELODY_LFO_LFO_FIL_AUTO_DEPTH", // 20
    "MELODY_LFO_LFO_FIL_MOD_DEPTH", // 21
    "MELODY_LFO_LFO_FIL_AFTER_DEPTH", // 22
    "MELODY_LFO_LFO_AMP_AUTO_DELAY", // 23
    "MELODY_LFO_LFO_AMP_AUTO_RISE", // 24
    "MELODY_LFO_LFO_AMP_AUTO_DEPTH", // 25
    "MELODY_LFO_LFO_AMP_MOD_DEPTH", // 26
    "MELODY_LFO_LFO_AMP_AFTER_DEPTH", // 27
};

const int ids_MELODY[28] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
};

const char *const names_DRUM[55] = {
    "DRUM_DRUM_INSTRUMENTS_ASSIGN_GROUP", // 0
    "DRUM_DRUM_INSTRUMENTS_LINE_SELECT", // 1
    "DRUM_DRUM_INSTRUMENTS_RX_NOTEOFF", // 2
    "DRUM_DRUM_INSTRUMENTS_DCO_NUMBER", // 3
    "DRUM_DRUM_INSTRUMENTS_MUTE", // 4
    "DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT", // 5
    "DRUM_DRUM_INSTRUMENTS_TVF_CUTOFF", // 6
    "DRUM_DRUM_INSTRUMENTS_TVF_RESONANCE", // 7
    "DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_DEPTH", // 8
    "DRUM_DRUM_INSTRUMENTS_VOLUME", // 9
    "DRUM_DRUM_INSTRUMENTS_PAN", // 10
    "DRUM_DRUM_INSTRUMENTS_CHORUS_SEND", // 11
    "DRUM_DRUM_INSTRUMENTS_REVERB_SEND", // 12
    "DRUM_DRUM_INSTRUMENTS_DELAY_SEND", // 13
    "DRUM_DRUM_INSTRUMENTS_DSP", // 14
    "DRUM_DRUM_INSTRUMENTS_SPLITS_UI_NUMBER", // 15
    "DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_LEVEL", // 16
    "DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE", // 17
    "DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_INIT_LEVEL", // 18
    "DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_ATTACK_TIME", // 19
    "DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_ATTACK_LEVEL", // 20
    "DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_DECAY_TIME", // 21
    "DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_DECAY_LEVEL", // 22
    "DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_INIT_LEVEL", // 23
    "DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_ATTACK_TIME", // 24
    "DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_ATTACK_LEVEL", // 25
    "DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_TIME", // 26
    "DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_LEVEL", // 27
    "DRUM_DRUM_INSTRUMENTS_ADDITIONAL_RESERVED_0", // 28
    "DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER", // 29
    "DRUM_DRUM_INSTRUMENTS_SPLITS_VELOCITY_RANGE_LOW", // 30
    "DRUM_DRUM_INSTRUMENTS_SPLITS_VELOCITY_RANGE_HIGH", // 31
    "DRUM_DRUM_INSTRUMENTS_SPLITS_VOLUME", // 32
    "DRUM_DRUM_INSTRUMENTS_SPLITS_PAN", // 33
    "DRUM_DRUM_INSTRUMENTS_SPLITS_LFO_SELECT", // 34
    "DRUM_DRUM_ADDITIONAL_RESERVED_0", // 35
    "DRUM_DRUM_LFO_VIB_WAVE", // 36
    "DRUM_DRUM_LFO_VIB_RATE", // 37
    "DRUM_DRUM_LFO_VIB_AUTO_DELAY", // 38
    "DRUM_DRUM_LFO_VIB_AUTO_RISE", // 39
    "DRUM_DRUM_LFO_VIB_AUTO_DEPTH", // 40
    "DRUM_DRUM_LFO_VIB_MOD_DEPTH", // 41
    "DRUM_DRUM_LFO_VIB_AFTER_DEPTH", // 42
    "DRUM_DRUM_LFO_LFO_WAVE", // 43
    "DRUM_DRUM_LFO_LFO_RATE", // 44
    "DRUM_DRUM_LFO_LFO_FIL_AUTO_DELAY", // 45
    "DRUM_DRUM_LFO_LFO_FIL_AUTO_RISE", // 46
    "DRUM_DRUM_LFO_LFO_FIL_AUTO_DEPTH", // 47
    "DRUM_DRUM_LFO_LFO_FIL_MOD_DEPTH", // 48
    "DRUM_DRUM_LFO_LFO_FIL_AFTER_DEPTH", // 49
    "DRUM_DRUM_LFO_LFO_AMP_AUTO_DELAY", // 50
    "DRUM_DRUM_LFO_LFO_AMP_AUTO_RISE", // 51
    "DRUM_DRUM_LFO_LFO_AMP_AUTO_DEPTH", // 52
    "DRUM_DRUM_LFO_LFO_AMP_MOD_DEPTH", // 53
    "DRUM_DRUM_LFO_LFO_AMP_AFTER_DEPTH", // 54
};

const int ids_DRUM[55] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
    48, 49, 50, 51, 52, 53, 54,
};

const char *const names_LMPIANO[34] = {
    "LMPIANO_TUNE_TBL1", // 0
    "LMPIANO_TUNE_TBL2", // 1
    "LMPIANO_PITCH_KEYCENT_PITCH_KEY", // 2
    "LMPIANO_PITCH_KEYCENT_PITCH_CENT", // 3
    "LMPIANO_PIANO_CHANNEL_ENABLE", // 4
    "LMPIANO_PIANO_CHANNEL_DAMPER_DISABLE", // 5
    "LMPIANO_PIANO_CHANNEL_VOLUME", // 6
    "LMPIANO_PIANO_CHANNEL_PAN", // 7
    "LMPIANO_PIANO_CHANNEL_PAN_KEYSCALING_TBL", // 8
    "LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_VELOCITY_RANGE_LOW", // 9
    "LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_VELOCITY_RANGE_HIGH", // 10
    "LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_NUMBER", // 11
    "LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_MAX_LEVEL", // 12
    "LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_LEVEL_DEPTH", // 13
    "LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_LEVEL_CURVE_TBL", // 14
    "LMPIANO_LFO_VIB_WAVE", // 15
    "LMPIANO_LFO_VIB_RATE", // 16
    "LMPIANO_LFO_VIB_AUTO_DELAY", // 17
    "LMPIANO_LFO_VIB_AUTO_RISE", // 18
    "LMPIANO_LFO_VIB_AUTO_DEPTH", // 19
    "LMPIANO_LFO_VIB_MOD_DEPTH", // 20
    "LMPIANO_LFO_VIB_AFTER_DEPTH", // 21
    "LMPIANO_LFO_LFO_WAVE", // 22
    "LMPIANO_LFO_LFO_RATE", // 23
    "LMPIANO_LFO_LFO_FIL_AUTO_DELAY", // 24
    "LMPIANO_LFO_LFO_FIL_AUTO_RISE", // 25
    "LMPIANO_LFO_LFO_FIL_AUTO_DEPTH", // 26
    "LMPIANO_LFO_LFO_FIL_MOD_DEPTH", // 27
    "LMPIANO_LFO_LFO_FIL_AFTER_DEPTH", // 28
    "LMPIANO_LFO_LFO_AMP_AUTO_DELAY", // 29
    "LMPIANO_LFO_LFO_AMP_AUTO_RISE", // 30
    "LMPIANO_LFO_LFO_AMP_AUTO_DEPTH", // 31
    "LMPIANO_LFO_LFO_AMP_MOD_DEPTH", // 32
    "LMPIANO_LFO_LFO_AMP_AFTER_DEPTH", // 33
};

const int ids_LMPIANO[34] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    32, 33,
};

const char *const names_LMMELODY[33] = {
    "LMMELODY_VOLUME", // 0
    "LMMELODY_DCO_NUMBER", // 1
    "LMMELODY_REDAMPER_ENABLE", // 2
    "LMMELODY_PAN_KEYSCALING_TBL", // 3
    "LMMELODY_MELODY_SPLITS_VELO_SPLITS_NUMBER", // 4
    "LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELOCITY_RANGE_LOW", // 5
    "LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELOCITY_RANGE_HIGH", // 6
    "LMMELODY_MELODY_SPLITS_VELO_SPLITS_MAX_LEVEL", // 7
    "LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELO_LEVEL_DEPTH", // 8
    "LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELO_LEVEL_CURVE_TBL", // 9
    "LMMELODY_MELODY_SPLITS_VELO_SPLITS_CONT_LEVEL_DEPTH", // 10
    "LMMELODY_MELODY_SPLITS_VELO_SPLITS_CONT_LEVEL_CURVE_TBL", // 11
    "LMMELODY_MELODY_SPLITS_KEY_RANGE_LOW", // 12
    "LMMELODY_MELODY_SPLITS_KEY_RANGE_HIGH", // 13
    "LMMELODY_LFO_VIB_WAVE", // 14
    "LMMELODY_LFO_VIB_RATE", // 15
    "LMMELODY_LFO_VIB_AUTO_DELAY", // 16
    "LMMELODY_LFO_VIB_AUTO_RISE", // 17
    "LMMELODY_LFO_VIB_AUTO_DEPTH", // 18
    "LMMELODY_LFO_VIB_MOD_DEPTH", // 19
    "LMMELODY_LFO_VIB_AFTER_DEPTH", // 20
    "LMMELODY_LFO_LFO_WAVE", // 21
    "LMMELODY_LFO_LFO_RATE", // 22
    "LMMELODY_LFO_LFO_FIL_AUTO_DELAY", // 23
    "LMMELODY_LFO_LFO_FIL_AUTO_RISE", // 24
    "LMMELODY_LFO_LFO_FIL_AUTO_DEPTH", // 25
    "LMMELODY_LFO_LFO_FIL_MOD_DEPTH", // 26
    "LMMELODY_LFO_LFO_FIL_AFTER_DEPTH", // 27
    "LMMELODY_LFO_LFO_AMP_AUTO_DELAY", // 28
    "LMMELODY_LFO_LFO_AMP_AUTO_RISE", // 29
    "LMMELODY_LFO_LFO_AMP_AUTO_DEPTH", // 30
    "LMMELODY_LFO_LFO_AMP_MOD_DEPTH", // 31
    "LMMELODY_LFO_LFO_AMP_AFTER_DEPTH", // 32
};

const int ids_LMMELODY[33] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    32,
};

const char *const names_LAYERTONE[69] = {
    "LAYERTONE_LAYERTONE_OSC_ONOFF", // 0
    "LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER", // 1
    "LAYERTONE_LAYERTONE_OSC_SPLIT_UI_NUMBER", // 2
    "LAYERTONE_LAYERTONE_OSC_PRONOUNCIATION_KEYOFF", // 3
    "LAYERTONE_LAYERTONE_OSC_KEY_RANGE_LOW", // 4
    "LAYERTONE_LAYERTONE_OSC_KEY_RANGE_HIGH", // 5
    "LAYERTONE_LAYERTONE_OSC_VELOCITY_RANGE_LOW", // 6
    "LAYERTONE_LAYERTONE_OSC_VELOCITY_RANGE_HIGH", // 7
    "LAYERTONE_LAYERTONE_OSC_DSP", // 8
    "LAYERTONE_LAYERTONE_OSC_REVERB_SEND", // 9
    "LAYERTONE_LAYERTONE_OSC_CHORUS_SEND", // 10
    "LAYERTONE_LAYERTONE_OSC_DELAY_SEND", // 11
    "LAYERTONE_LAYERTONE_OSC_PITCH_LFO_LAYER_DEPTH", // 12
    "LAYERTONE_LAYERTONE_OSC_FILTER_LFO_LAYER_DEPTH", // 13
    "LAYERTONE_LAYERTONE_OSC_AMP_LFO_LAYER_DEPTH", // 14
    "LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_KEYCENT_PITCH_KEY", // 15
    "LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_KEYCENT_PITCH_CENT", // 16
    "LAYERTONE_LAYERTONE_OSC_PITCH_OCTAVE_SHIFT", // 17
    "LAYERTONE_LAYERTONE_OSC_PITCH_KEY_FOLLOW", // 18
    "LAYERTONE_LAYERTONE_OSC_PITCH_KEY_FOLLOW_BASE", // 19
    "LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_LEVEL", // 20
    "LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_TIME", // 21
    "LAYERTONE_LAYERTONE_OSC_PITCH_SPLIT_SHIFT", // 22
    "LAYERTONE_LAYERTONE_OSC_FILTER_TYPE", // 23
    "LAYERTONE_LAYERTONE_OSC_FILTER_CUTOFF", // 24
    "LAYERTONE_LAYERTONE_OSC_FILTER_RESONANCE", // 25
    "LAYERTONE_LAYERTONE_OSC_FILTER_TOUCH_SENSITIVITY", // 26
    "LAYERTONE_LAYERTONE_OSC_FILTER_KEY_FOLLOW", // 27
    "LAYERTONE_LAYERTONE_OSC_FILTER_KEY_FOLLOW_BASE", // 28
    "LAYERTONE_LAYERTONE_OSC_FILTER_ENVELOPE_DEPTH", // 29
    "LAYERTONE_LAYERTONE_OSC_FILTER_FILTER_ENVELOPE_LEVEL", // 30
    "LAYERTONE_LAYERTONE_OSC_FILTER_FILTER_ENVELOPE_TIME", // 31
    "LAYERTONE_LAYERTONE_OSC_AMP_VOLUME", // 32
    "LAYERTONE_LAYERTONE_OSC_AMP_PAN", // 33
    "LAYERTONE_LAYERTONE_OSC_AMP_TOUCH_SENSITIVITY", // 34
    "LAYERTONE_LAYERTONE_OSC_AMP_KEY_FOLLOW", // 35
    "LAYERTONE_LAYERTONE_OSC_AMP_KEY_FOLLOW_BASE", // 36
    "LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_LEVEL", // 37
    "LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_TIME", // 38
    "LAYERTONE_LAYERTONE_OSC_ADDITIONAL_FILTER_HIGH_KEY_FOLLOW", // 39
    "LAYERTONE_LAYERTONE_OSC_ADDITIONAL_FILTER_HIGH_KEY_FOLLOW_BASE", // 40
    "LAYERTONE_LAYERTONE_OSC_ADDITIONAL_AMP_HIGH_KEY_FOLLOW", // 41
    "LAYERTONE_LAYERTONE_OSC_ADDITIONAL_AMP_HIGH_KEY_FOLLOW_BASE", // 42
    "LAYERTONE_LAYERTONE_OSC_ADDITIONAL_FILTER_ENV_DECAY_TIME_KEY_FOLLOW", // 43
    "LAYERTONE_LAYERTONE_OSC_ADDITIONAL_AMP_ENV_DECAY_TIME_KEY_FOLLOW", // 44
    "LAYERTONE_LAYERTONE_VOLUME", // 45
    "LAYERTONE_LAYERTONE_DETUNE_NUMBER", // 46
    "LAYERTONE_LAYERTONE_PITCH_LOCK", // 47
    "LAYERTONE_LAYERTONE_MODE", // 48
    "LAYERTONE_LAYERTONE_LFO_VIB_WAVE", // 49
    "LAYERTONE_LAYERTONE_LFO_VIB_RATE", // 50
    "LAYERTONE_LAYERTONE_LFO_VIB_AUTO_DELAY", // 51
    "LAYERTONE_LAYERTONE_LFO_VIB_AUTO_RISE", // 52
    "LAYERTONE_LAYERTONE_LFO_VIB_AUTO_DEPTH", // 53
    "LAYERTONE_LAYERTONE_LFO_VIB_MOD_DEPTH", // 54
    "LAYERTONE_LAYERTONE_LFO_VIB_AFTER_DEPTH", // 55
    "LAYERTONE_LAYERTONE_LFO_LFO_WAVE", // 56
    "LAYERTONE_LAYERTONE_LFO_LFO_RATE", // 57
    "LAYERTONE_LAYERTONE_LFO_LFO_FIL_AUTO_DELAY", // 58
    "LAYERTONE_LAYERTONE_LFO_LFO_FIL_AUTO_RISE", // 59
    "LAYERTONE_LAYERTONE_LFO_LFO_FIL_AUTO_DEPTH", // 60
    "LAYERTONE_LAYERTONE_LFO_LFO_FIL_MOD_DEPTH", // 61
    "LAYERTONE_LAYERTONE_LFO_LFO_FIL_AFTER_DEPTH", // 62
    "LAYERTONE_LAYERTONE_LFO_LFO_AMP_AUTO_DELAY", // 63
    "LAYERTONE_LAYERTONE_LFO_LFO_AMP_AUTO_RISE", // 64
    "LAYERTONE_LAYERTONE_LFO_LFO_AMP_AUTO_DEPTH", // 65
    "LAYERTONE_LAYERTONE_LFO_LFO_AMP_MOD_DEPTH", // 66
    "LAYERTONE_LAYERTONE_LFO_LFO_AMP_AFTER_DEPTH", // 67
    "LAYERTONE_LAYERTONE_ADDITIONAL_RESERVED_0", // 68
};

const int ids_LAYERTONE[69] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
    48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,
    64, 65, 66, 67, 68,
};

const char *const names_VERSATILE[33] = {
    "VERSATILE_VOLUME", // 0
    "VERSATILE_DCO_NUMBER", // 1
    "VERSATILE_VERSATILE_SPLITS_NUMBER", // 2
    "VERSATILE_VERSATILE_SPLITS_VELOCITY_RANGE_LOW", // 3
    "VERSATILE_VERSATILE_SPLITS_VELOCITY_RANGE_HIGH", // 4
    "VERSATILE_VERSATILE_SPLITS_KEY_RANGE_LOW", // 5
    "VERSATILE_VERSATILE_SPLITS_KEY_RANGE_HIGH", // 6
    "VERSATILE_VERSATILE_SPLITS_PAN_KEYSCALING_TBL", // 7
    "VERSATILE_VERSATILE_SPLITS_CHROMATIC", // 8
    "VERSATILE_VERSATILE_SPLITS_REDAMPER_ENABLE", // 9
    "VERSATILE_VERSATILE_SPLITS_MULTI_ASSIGN", // 10
    "VERSATILE_VERSATILE_SPLITS_WHEEL_ENABLE", // 11
    "VERSATILE_VERSATILE_SPLITS_BENDER_ENABLE", // 12
    "VERSATILE_VERSATILE_SPLITS_LFO_SELECT", // 13
    "VERSATILE_LFO_VIB_WAVE", // 14
    "VERSATILE_LFO_VIB_RATE", // 15
    "VERSATILE_LFO_VIB_AUTO_DELAY", // 16
    "VERSATILE_LFO_VIB_AUTO_RISE", // 17
    "VERSATILE_LFO_VIB_AUTO_DEPTH", // 18
    "VERSATILE_LFO_VIB_MOD_DEPTH", // 19
    "VERSATILE_LFO_VIB_AFTER_DEPTH", // 20
    "VERSATILE_LFO_LFO_WAVE", // 21
    "VERSATILE_LFO_LFO_RATE", // 22
    "VERSATILE_LFO_LFO_FIL_AUTO_DELAY", // 23
    "VERSATILE_LFO_LFO_FIL_AUTO_RISE", // 24
    "VERSATILE_LFO_LFO_FIL_AUTO_DEPTH", // 25
    "VERSATILE_LFO_LFO_FIL_MOD_DEPTH", // 26
    "VERSATILE_LFO_LFO_FIL_AFTER_DEPTH", // 27
    "VERSATILE_LFO_LFO_AMP_AUTO_DELAY", // 28
    "VERSATILE_LFO_LFO_AMP_AUTO_RISE", // 29
    "VERSATILE_LFO_LFO_AMP_AUTO_DEPTH", // 30
    "VERSATILE_LFO_LFO_AMP_MOD_DEPTH", // 31
    "VERSATILE_LFO_LFO_AMP_AFTER_DEPTH", // 32
};

const int ids_VERSATILE[33] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    32,
};

const char *const names_DRAWBAR[12] = {
    "DRAWBAR_BAR_POSITION", // 0
    "DRAWBAR_PERCUSSION", // 1
    "DRAWBAR_PERCUSSION_DECAY_TIME", // 2
    "DRAWBAR_PERCUSSION_LEVEL", // 3
    "DRAWBAR_KEYON_CLICK", // 4
    "DRAWBAR_KEYOFF_CLICK", // 5
    "DRAWBAR_TYPE", // 6
    "DRAWBAR_RUNNING_NOISE_LEVEL", // 7
    "DRAWBAR_ADDITIONAL_DRAWBAR_NOISE_LEVEL", // 8
    "DRAWBAR_ADDITIONAL_LEAKAGE_LEVEL", // 9
    "DRAWBAR_ADDITIONAL_CLICK_LEVEL", // 10
    "DRAWBAR_ADDITIONAL_PERCUSSION_MODE", // 11
};

const int ids_DRAWBAR[12] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
};

const char *const names_SPLIT[49] = {
    "SPLIT_PITCH_KEYCENT_PITCH_KEY", // 0
    "SPLIT_PITCH_KEYCENT_PITCH_CENT", // 1
    "SPLIT_CENT_PER_KEY", // 2
    "SPLIT_PITCH_ENV_LEVEL", // 3
    "SPLIT_PITCH_ENV_RATE", // 4
    "SPLIT_KFF_FILTER_TYPE", // 5
    "SPLIT_KFF_CUTOFF", // 6
    "SPLIT_KFF_CUTOFF_KEYSCALING_TBL", // 7
    "SPLIT_KFF_GAIN", // 8
    "SPLIT_KFF_GAIN_KEYSCALING_TBL", // 9
    "SPLIT_KFF_TOUCH_TBL", // 10
    "SPLIT_KFF_TOUCHDEPTH", // 11
    "SPLIT_KFF_DECAYRATE_KEYSCALING_TBL", // 12
    "SPLIT_TVF_FILTER_TYPE", // 13
    "SPLIT_TVF_RESONANCE", // 14
    "SPLIT_TVF_CUTOFF", // 15
    "SPLIT_TVF_TOUCH_TBL", // 16
    "SPLIT_TVF_TOUCHDEPTH", // 17
    "SPLIT_TVF_DECAYRATE_KEYSCALING_TBL", // 18
    "SPLIT_TVF_CUTOFF_KEYSCALING_TBL", // 19
    "SPLIT_TVA_TOUCH_TBL", // 20
    "SPLIT_TVA_TOUCH_DEPTH", // 21
    "SPLIT_TVA_DECAYRATE_KEYSCALING_TBL", // 22
    "SPLIT_TVF_TVA_ATTACK_RATE_TOUCH_TBL", // 23
    "SPLIT_VOLUME", // 24
    "SPLIT_PAN", // 25
    "SPLIT_AMP_TOUCH_TBL", // 26
    "SPLIT_AMP_TOUCHDEPTH", // 27
    "SPLIT_AMP_KEYSCALING_TBL", // 28
    "SPLIT_WAVE_SPLITS_KEY_LOW", // 29
    "SPLIT_WAVE_SPLITS_KEY_HIGH", // 30
    "SPLIT_WAVE_SPLITS_WAVE_NUMBER", // 31
    "SPLIT_WAVE_SPLITS_GAIN_OFFSET", // 32
    "SPLIT_WAVE_SPLITS_CUTOFF_OFFSET", // 33
    "SPLIT_WAVE_SPLITS_AMP_OFFSET", // 34
    "SPLIT_WAVE_SPLITS_KFF_ENV_NUMBER", // 35
    "SPLIT_WAVE_SPLITS_TVF_ENV_NUMBER", // 36
    "SPLIT_WAVE_SPLITS_TVA_ENV_NUMBER", // 37
    "SPLIT_WAVE_SPLITS_WAVE_START_TYPE", // 38
    "SPLIT_WAVE_SPLITS_WAVE_LOOP_TYPE", // 39
    "SPLIT_LOOP_ENV_CONTROL_KFF_STEP_NUMBER", // 40
    "SPLIT_LOOP_ENV_CONTROL_TVF_STEP_NUMBER", // 41
    "SPLIT_LOOP_ENV_CONTROL_TVA_STEP_NUMBER", // 42
    "SPLIT_KFF_ENV_STEP_RATE_GAIN_LEVEL", // 43
    "SPLIT_KFF_ENV_STEP_RATE_GAIN_RATE", // 44
    "SPLIT_TVF_ENV_STEP_RATE_LEVEL_LEVEL", // 45
    "SPLIT_TVF_ENV_STEP_RATE_LEVEL_RATE", // 46
    "SPLIT_TVA_ENV_STEP_RATE_LEVEL_LEVEL", // 47
    "SPLIT_TVA_ENV_STEP_RATE_LEVEL_RATE", // 48
};

const int ids_SPLIT[49] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
    48,
};

const char *const names_INST[31] = {
    "INST_PITCH_KEYCENT_PITCH_KEY_CENT", // 0
    "INST_WAVE_NUMBER", // 1
    "INST_WAVE_START_TYPE", // 2
    "INST_WAVE_LOOP_TYPE", // 3
    "INST_PITCH_ENV_LEVEL", // 4
    "INST_PITCH_ENV_RATE", // 5
    "INST_KFF_FILTER_TYPE", // 6
    "INST_KFF_CUTOFF", // 7
    "INST_KFF_GAIN", // 8
    "INST_KFF_TOUCH_TBL", // 9
    "INST_KFF_TOUCHDEPTH", // 10
    "INST_TVF_FILTER_TYPE", // 11
    "INST_TVF_RESONANCE", // 12
    "INST_TVF_CUTOFF", // 13
    "INST_TVF_TOUCH_TBL", // 14
    "INST_TVF_TOUCHDEPTH", // 15
    "INST_TVA_TOUCH_TBL", // 16
    "INST_TVA_TOUCH_DEPTH", // 17
    "INST_TVF_TVA_ATTACK_RATE_TOUCH_TBL", // 18
    "INST_VOLUME", // 19
    "INST_AMP_TOUCH_TBL", // 20
    "INST_AMP_TOUCHDEPTH", // 21
    "INST_LOOP_ENV_CONTROL_KFF_STEP_NUMBER", // 22
    "INST_LOOP_ENV_CONTROL_TVF_STEP_NUMBER", // 23
    "INST_LOOP_ENV_CONTROL_TVA_STEP_NUMBER", // 24
    "INST_KFF_ENV_STEP_RATE_GAIN_LEVEL", // 25
    "INST_KFF_ENV_STEP_RATE_GAIN_RATE", // 26
    "INST_TVF_ENV_STEP_RATE_LEVEL_LEVEL", // 27
    "INST_TVF_ENV_STEP_RATE_LEVEL_RATE", // 28
    "INST_TVA_ENV_STEP_RATE_LEVEL_LEVEL", // 29
    "INST_TVA_ENV_STEP_RATE_LEVEL_RATE", // 30
};

const int ids_INST[31] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
};

const char *const names_WAVEPARAM[21] = {
    "WAVEPARAM_SAMPLING_RATE", // 0
    "WAVEPARAM_PITCH_KEYCENT_PITCH_KEY_CENT", // 1
    "WAVEPARAM_LOOP_TUNE_LEVEL", // 2
    "WAVEPARAM_LOOP_TUNE_RATE", // 3
    "WAVEPARAM_WAVE_FORMAT", // 4
    "WAVEPARAM_NORMALIZATION_VALUE", // 5
    "WAVEPARAM_ORIGINAL_KEY", // 6
    "WAVEPARAM_START_POINTS_POINT", // 7
    "WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_PRE_AMP", // 8
    "WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_BASE_AMP", // 9
    "WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_NEXT_AMP", // 10
    "WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_NEXT_TO_NEXT_AMP", // 11
    "WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_HEADER", // 12
    "WAVEPARAM_LOOP_POINTS_TOP", // 13
    "WAVEPARAM_LOOP_POINTS_POINT", // 14
    "WAVEPARAM_LOOP_POINTS_END", // 15
    "WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_PRE_AMP", // 16
    "WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_BASE_AMP", // 17
    "WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_NEXT_AMP", // 18
    "WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_NEXT_TO_NEXT_AMP", // 19
    "WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_HEADER", // 20
};

const int ids_WAVEPARAM[21] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20,
};

const char *const names_WAVEDATA[2] = {
    "WAVEDATA_INFO_ADDRESS", // 0
    "WAVEDATA_INFO_SIZE", // 1
};

const int ids_WAVEDATA[2] = {
    0, 1,
};

const char *const names_DSP[5] = {
    "DSP_BYPASS", // 0
    "DSP_DSP_NAME", // 1
    "DSP_DSP_ALGORITHM", // 2
    "DSP_DSP_PARAMETER7", // 3
    "DSP_DSP_PARAMETER16", // 4
};

const int ids_DSP[5] = {
    0, 1, 2, 3, 4,
};

const char *const names_KEYSCANNER[28] = {
    "KEYSCANNER_CONTROL_RESOLUTION", // 0
    "KEYSCANNER_CONTROL_PAD_ON_CHATTER", // 1
    "KEYSCANNER_CONTROL_PAD_OFF_CHATTER", // 2
    "KEYSCANNER_CONTROL_KEY_ON_CHATTER", // 3
    "KEYSCANNER_CONTROL_KEY_OFF_CHATTER", // 4
    "KEYSCANNER_SLAVE_CONTROL_RESOLUTION", // 5
    "KEYSCANNER_SLAVE_CONTROL_PAD_ON_CHATTER", // 6
    "KEYSCANNER_SLAVE_CONTROL_PAD_OFF_CHATTER", // 7
    "KEYSCANNER_SLAVE_CONTROL_KEY_ON_CHATTER", // 8
    "KEYSCANNER_SLAVE_CONTROL_KEY_OFF_CHATTER", // 9
    "KEYSCANNER_VELOCITY_KEY_CORRECT", // 10
    "KEYSCANNER_SLAVE_VELOCITY_KEY_CORRECT", // 11
    "KEYSCANNER_SENSE_BIAS_WHITE_BIAS", // 12
    "KEYSCANNER_SENSE_BIAS_BLACK_BIAS", // 13
    "KEYSCANNER_SENSE_WHITE_CURVE", // 14
    "KEYSCANNER_SENSE_BLACK_CURVE", // 15
    "KEYSCANNER_SLAVE_SENSE_BIAS_WHITE_BIAS", // 16
    "KEYSCANNER_SLAVE_SENSE_BIAS_BLACK_BIAS", // 17
    "KEYSCANNER_SLAVE_SENSE_WHITE_CURVE", // 18
    "KEYSCANNER_SLAVE_SENSE_BLACK_CURVE", // 19
    "KEYSCANNER_CORRECT_WHITE_S", // 20
    "KEYSCANNER_CORRECT_WHITE_K", // 21
    "KEYSCANNER_CORRECT_WHITE_C", // 22
    "KEYSCANNER_CORRECT_BLACK_S", // 23
    "KEYSCANNER_CORRECT_BLACK_K", // 24
    "KEYSCANNER_CORRECT_BLACK_C", // 25
    "KEYSCANNER_DELAY_TBL", // 26
    "KEYSCANNER_DELAY_DCRS", // 27
};

const int ids_KEYSCANNER[28] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
};

const char *const names_SCALETUNE[2] = {
    "SCALETUNE_NOTE", // 0
    "SCALETUNE_A_KEY_MODE", // 1
};

const int ids_SCALETUNE[2] = {
    0, 1,
};

const char *const names_STRETCHTUNE[1] = {
    "STRETCHTUNE_LAYER_SPLIT_KEYTUNE", // 0
};

const int ids_STRETCHTUNE[1] = {
    0,
};

const char *const names_EXTTBL[1] = {
    "EXTTBL_DATA_VALUE", // 0
};

const int ids_EXTTBL[1] = {
    0,
};

const char *const names_TABLE[1] = {
    "TABLE_DAMPER", // 0
};

const int ids_TABLE[1] = {
    0,
};

const char *const names_TONESTRETCHTUNE[1] = {
    "TONESTRETCHTUNE_KEYTUNE", // 0
};

const int ids_TONESTRETCHTUNE[1] = {
    0,
};

const char *const names_SMF[3] = {
    "SMF_NAME", // 0
    "SMF_ADDRESS", // 1
    "SMF_SIZE", // 2
};

const int ids_SMF[3] = {
    0, 1, 2,
};

const char *const names_ARPEGGIODIR[3] = {
    "ARPEGGIODIR_NAME", // 0
    "ARPEGGIODIR_ADDRESS", // 1
    "ARPEGGIODIR_SIZE", // 2
};

const int ids_ARPEGGIODIR[3] = {
    0, 1, 2,
};

const char *const names_PHRASEDIR[3] = {
    "PHRASEDIR_NAME", // 0
    "PHRASEDIR_ADDRESS", // 1
    "PHRASEDIR_SIZE", // 2
};

const int ids_PHRASEDIR[3] = {
    0, 1, 2,
};

const char *const names_SONGDIR[3] = {
    "SONGDIR_NAME", // 0
    "SONGDIR_ADDRESS", // 1
    "SONGDIR_SIZE", // 2
};

const int ids_SONGDIR[3] = {
    0, 1, 2,
};

const char *const names_LCDCONTROLLER[2] = {
    "LCDCONTROLLER_DMX_SCREEN", // 0
    "LCDCONTROLLER_DMX_UPDATE", // 1
};

const int ids_LCDCONTROLLER[2] = {
    0, 1,
};

const char *const names_SPEC[82] = {
    "SPEC_PATCH_NUMBER", // 0
    "SPEC_PATCH_FILTER", // 1
    "SPEC_STARTUP_ITEMSELECT", // 2
    "SPEC_SETTING_TUNE", // 3
    "SPEC_SETTING_COARSE", // 4
    "SPEC_RELATIVE_TEMPO_NRT", // 5
    "SPEC_RELATIVE_TEMPO_DNT", // 6
    "SPEC_RELATIVE_TEMPO_ORG", // 7
    "SPEC_PLAYMODE", // 8
    "SPEC_TRANSPOSE", // 9
    "SPEC_OCTAVE_SHIFT", // 10
    "SPEC_EXTERNAL_VOLUME", // 11
    "SPEC_KEYBOARD_CHANNEL", // 12
    "SPEC_LOCAL_CONTROL", // 13
    "SPEC_SEQ_MIDIOUT", // 14
    "SPEC_CARD_SONG_NUMBER", // 15
    "SPEC_LCD_CONTRAST", // 16
    "SPEC_PANEL_LOCK", // 17
    "SPEC_APO_MODE", // 18
    "SPEC_AUTO_RESUME", // 19
    "SPEC_TONECATE1", // 20
    "SPEC_TONECATE2", // 21
    "SPEC_TONECATE3", // 22
    "SPEC_TONECATE4", // 23
    "SPEC_TONECATE5", // 24
    "SPEC_TONECATE6", // 25
    "SPEC_TONECATE7", // 26
    "SPEC_TONECATE8", // 27
    "SPEC_PATCHCATE1", // 28
    "SPEC_PATCHCATE2", // 29
    "SPEC_PATCHCATE3", // 30
    "SPEC_PATCHCATE4", // 31
    "SPEC_PATCHCATE5", // 32
    "SPEC_PATCH_PRESET", // 33
    "SPEC_PATCH_USER", // 34
    "SPEC_TONE_PRESET", // 35
    "SPEC_TONE_USER", // 36
    "SPEC_SEQ_PRESET", // 37
    "SPEC_SEQ_USER", // 38
    "SPEC_PHRASE_PRESET", // 39
    "SPEC_PHRASE_USER", // 40
    "SPEC_ARPEGGIO_PRESET", // 41
    "SPEC_ARPEGGIO_USER", // 42
    "SPEC_MIDIOUT_SELECT", // 43
    "SPEC_USBOUT_SELECT", // 44
    "SPEC_MIDIIN_ENABLE", // 45
    "SPEC_USBIN_ENABLE", // 46
    "SPEC_SYNC_MODE", // 47
    "SPEC_PATCH_PC_ENABLE", // 48
    "SPEC_STEPSEQ_PC_ENABLE", // 49
    "SPEC_PHRASE_PC_ENABLE", // 50
    "SPEC_ARPEGGIO_PC_ENABLE", // 51
    "SPEC_DEVICE_ID", // 52
    "SPEC_BASIC_CH", // 53
    "SPEC_PHRASE_TMP", // 54
    "SPEC_DATANUM_TMP", // 55
    "SPEC_PEDAL1_FILTER", // 56
    "SPEC_PEDAL2_FILTER", // 57
    "SPEC_INIT_BY_WAVE", // 58
    nullptr, // 59
    nullptr, // 60
    nullptr, // 61
    nullptr, // 62
    nullptr, // 63
    "SPEC_TOUCH_CURVE", // 64
    "SPEC_TOUCH_OFF_VELOCITY", // 65
    "SPEC_TOUCH_HIGH_RESO_VELOCITY_ENABLE", // 66
    "SPEC_TEMPER_TEMPER_TYPE", // 67
    "SPEC_TEMPER_BASE_NOTE", // 68
    "SPEC_PHRASE_GUIDE", // 69
    "SPEC_PHRASE_PRECOUNT", // 70
    "SPEC_PHRASE_HIGH_RESO_REC", // 71
    "SPEC_ADDITIONAL_MIDI_RX_FLAG", // 72
    "SPEC_ADDITIONAL_AUDIO_VOLUME", // 73
    "SPEC_ADDITIONAL_SYSFX_BYPASS_ONOFF", // 74
    "SPEC_ADDITIONAL_MASFX_BYPASS_ONOFF", // 75
    "SPEC_ADDITIONAL_DATA_VERSION", // 76
    "SPEC_ADDITIONAL_RESERVED_0", // 77
    "SPEC_ADDITIONAL_RESERVED_1", // 78
    "SPEC_ADDITIONAL_RESERVED_2", // 79
    "SPEC_ADDITIONAL_RESERVED_3", // 80
    "SPEC_ADDITIONAL_RESERVED_4", // 81
};

const int ids_SPEC[77] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
    48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 72, 73, 74, 75, 76,
    77, 78, 79, 80, 81, 64, 65, 66, 67, 68, 69, 70, 71,
};

const char *const names_RESONATOR[21] = {
    "RESONATOR_ENABLE", // 0
    "RESONATOR_TOTAL_VOLUME", // 1
    "RESONATOR_DAMPER_ENV_ATK_RATE", // 2
    "RESONATOR_RESO_ENV_ATK_RATE", // 3
    "RESONATOR_RESO_TONE_NUMBER", // 4
    "RESONATOR_DAMPER_NOISE_TOUCH_TBL", // 5
    "RESONATOR_DAMPER_NOISE_KEYSCALING_TBL", // 6
    "RESONATOR_DAMPERNOISE_HPF_CUTOFF", // 7
    "RESONATOR_DAMPERNOISE_DAMPERENV_LEVEL_OFFSET", // 8
    "RESONATOR_DAMPERNOISE_DAMPERENV_DECAY_RATE", // 9
    "RESONATOR_DAMPERNOISE_DAMPERENV_RELEASE_RATE", // 10
    "RESONATOR_DAMPERRESO_HPF_CUTOFF", // 11
    "RESONATOR_DAMPERRESO_COMBFILTER_READ", // 12
    "RESONATOR_DAMPERRESO_COMBFILTER_WRITE", // 13
    "RESONATOR_DAMPERRESO_COMBFILTER_FEEDBACK", // 14
    "RESONATOR_DAMPERRESO_DAMPERENV_LEVEL_OFFSET", // 15
    "RESONATOR_DAMPERRESO_DAMPERENV_DECAY_RATE", // 16
    "RESONATOR_DAMPERRESO_DAMPERENV_RELEASE_RATE", // 17
    "RESONATOR_DAMPERRESO_RESOENV_LEVEL_OFFSET", // 18
    "RESONATOR_DAMPERRESO_RESOENV_DECAY_RATE", // 19
    "RESONATOR_DAMPERRESO_RESOENV_RELEASE_RATE", // 20
};

const int ids_RESONATOR[21] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20,
};

const char *const names_ARTICULATIONLFO[6] = {
    "ARTICULATIONLFO_ADDRESS", // 0
    "ARTICULATIONLFO_RANGE", // 1
    "ARTICULATIONLFO_RATE", // 2
    "ARTICULATIONLFO_START_POSITION", // 3
    "ARTICULATIONLFO_LOOP_START_POSITION", // 4
    "ARTICULATIONLFO_LOOP_END_POSITION", // 5
};

const int ids_ARTICULATIONLFO[6] = {
    0, 1, 2, 3, 4, 5,
};

const char *const names_TONESETTING[14] = {
    "TONESETTING_VTW_TONE_WHEEL_SIN_WAVE_NUMBER", // 0
    "TONESETTING_VTW_TONE_WHEEL_TYPE1_WAVE_NUMBER", // 1
    "TONESETTING_VTW_TONE_WHEEL_TYPE2_WAVE_NUMBER", // 2
    "TONESETTING_VTW_TONE_WHEEL_TYPE3_WAVE_NUMBER", // 3
    "TONESETTING_VTW_TONE_WHEEL_TYPE4_WAVE_NUMBER", // 4
    "TONESETTING_VTW_TONE_WHEEL_TYPE5_WAVE_NUMBER", // 5
    "TONESETTING_VTW_TONE_WHEEL_TYPE6_WAVE_NUMBER", // 6
    "TONESETTING_VTW_TONE_WHEEL_TYPE7_WAVE_NUMBER", // 7
    "TONESETTING_VTW_LEAKAGE_NOISE_WAVE_NUMBER", // 8
    "TONESETTING_VTW_RUNNING_NOISE_WAVE_NUMBER", // 9
    "TONESETTING_VTW_TONE_WHEEL_RUNNING_NOISE_AMP", // 10
    "TONESETTING_VTW_PERCUSSION2ND_SPLIT_NUMBER", // 11
    "TONESETTING_VTW_PERCUSSION3RD_SPLIT_NUMBER", // 12
    "TONESETTING_VTW_CLICK_SPLIT_NUMBER", // 13
};

const int ids_TONESETTING[14] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
};

const char *const names_DEVELOPMENT[2] = {
    "DEVELOPMENT_DATA", // 0
    "DEVELOPMENT_EXECUTE", // 1
};

const int ids_DEVELOPMENT[2] = {
    0, 1,
};

} // namespace

const NameTable nameTables[CATEGORY_COUNT] = {
    {names_SYSTEM, 208, ids_SYSTEM, 124},
    {names_SETUP, 32, ids_SETUP, 16},
    {names_PATCH, 854, ids_PATCH, 411},
    {names_TONE, 107, ids_TONE, 107},
    {names_PIANO, 30, ids_PIANO, 30},
    {names_MELODY, 28, ids_MELODY, 28},
    {names_DRUM, 55, ids_DRUM, 55},
    {names_LMPIANO, 34, ids_LMPIANO, 34},
    {names_LMMELODY, 33, ids_LMMELODY, 33},
    {names_LAYERTONE, 69, ids_LAYERTONE, 69},
    {names_VERSATILE, 33, ids_VERSATILE, 33},
    {names_DRAWBAR, 12, ids_DRAWBAR, 12},
    {names_SPLIT, 49, ids_SPLIT, 49},
    {names_INST, 31, ids_INST, 31},
    {names_WAVEPARAM, 21, ids_WAVEPARAM, 21},
    {names_WAVEDATA, 2, ids_WAVEDATA, 2},
    {names_DSP, 5, ids_DSP, 5},
    {names_KEYSCANNER, 28, ids_KEYSCANNER, 28},
    {names_SCALETUNE, 2, ids_SCALETUNE, 2},
    {names_STRETCHTUNE, 1, ids_STRETCHTUNE, 1},
    {names_EXTTBL, 1, ids_EXTTBL, 1},
    {names_TABLE, 1, ids_TABLE, 1},
    {names_TONESTRETCHTUNE, 1, ids_TONESTRETCHTUNE, 1},
    {names_SMF, 3, ids_SMF, 3},
    {names_ARPEGGIODIR, 3, ids_ARPEGGIODIR, 3},
    {names_PHRASEDIR, 3, ids_PHRASEDIR, 3},
    {names_SONGDIR, 3, ids_SONGDIR, 3},
    {names_LCDCONTROLLER, 2, ids_LCDCONTROLLER, 2},
    {names_SPEC, 82, ids_SPEC, 77},
    {names_RESONATOR, 21, ids_RESONATOR, 21},
    {names_ARTICULATIONLFO, 6, ids_ARTICULATIONLFO, 6},
    {names_TONESETTING, 14, ids_TONESETTING, 14},
    {names_DEVELOPMENT, 2, ids_DEVELOPMENT, 2},
};

} // namespace detail
} // namespace PS
} // namespace sysex
} // namespace lorb
} // namespace kiv
