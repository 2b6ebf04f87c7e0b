// Generated from the parameter list; do not edit by hand.
// Attribute records of every category, in parameter-id order:
// {count, bitWidth, minimum, maximum, defaultValue, center, {block counts}}.
// Unassigned ids carry the placeholder record {1, 0, 0, 1, 0, 0, {}}.
// The PATCH ids 623-853 repeat the TONE, LAYERTONE and DRUM records: TONE
// gains the outer block level 4, LAYERTONE the outer block level 2, DRUM is
// copied unchanged.

#include "lb/source/midi/ps/psattrib.h"

const PsParameterAttrib PsAttrib_SYSTEM[208] = {
    {8, 7, 0u, 127u, 32u, 0u, {}}, // 0 SYSTEM_MODEL_NAME
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 1 SYSTEM_MODEL
    {5, 7, 0u, 127u, 0u, 0u, {}}, // 2 SYSTEM_VERSION_IROM_RELEASE_VERSION
    {10, 7, 0u, 127u, 0u, 0u, {}}, // 3 SYSTEM_VERSION_IROM_TIMESTAMP
    {5, 7, 0u, 127u, 0u, 0u, {}}, // 4 SYSTEM_VERSION_XROM_RELEASE_VERSION
    {10, 7, 0u, 127u, 0u, 0u, {}}, // 5 SYSTEM_VERSION_XROM_TIMESTAMP
    {5, 7, 0u, 127u, 0u, 0u, {}}, // 6 SYSTEM_VERSION_SCPU_RELEASE_VERSION
    {10, 7, 0u, 127u, 0u, 0u, {}}, // 7 SYSTEM_VERSION_SCPU_TIMESTAMP
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 8 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 9 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 10 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 11 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 12 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 13 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 14 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 15 (unassigned)
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 16 SYSTEM_KEYBOARD_EVENT_VEL
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 17 SYSTEM_KEYBOARD_EVENT_KEYNUM
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 18 SYSTEM_SWITCH_EVENT_ONOFF
    {1, 14, 0u, 16383u, 0u, 0u, {}}, // 19 SYSTEM_SWITCH_EVENT_SWNUM
    {1, 14, 0u, 16383u, 0u, 0u, {}}, // 20 SYSTEM_CONTROLLER_EVENT
    {1, 14, 0u, 16383u, 0u, 0u, {}}, // 21 SYSTEM_CONTROLLER_EVENT_CODE
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 22 SYSTEM_WRITE_KEYSCANNER
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 23 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 24 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 25 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 26 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 27 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 28 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 29 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 30 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 31 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 32 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 33 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 34 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 35 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 36 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 37 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 38 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 39 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 40 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 41 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 42 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 43 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 44 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 45 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 46 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 47 (unassigned)
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 48 SYSTEM_MEM_ADRS
    {1, 8, 0u, 255u, 0u, 0u, {}}, // 49 SYSTEM_MEM_BYTE_DATA
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 50 SYSTEM_MEM_HALF_DATA
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 51 SYSTEM_MEM_WORD_DATA
    {1, 1, 0u, 0u, 0u, 0u, {}}, // 52 SYSTEM_KEYSCAN_TOUCH_STORE
    {1, 8, 0u, 255u, 0u, 0u, {}}, // 53 SYSTEM_FUNCTION_CALL_USER
    {1, 8, 0u, 255u, 0u, 0u, {}}, // 54 SYSTEM_FUNCTION_CALL_FUNCTION
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 55 SYSTEM_FUNCTION_CALL_ARG0
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 56 SYSTEM_FUNCTION_CALL_ARG1
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 57 SYSTEM_FUNCTION_CALL_EXEC
    {1, 9, 0u, 255u, 0u, 0u, {}}, // 58 SYSTEM_DSP_PARAM_ADRS
    {1, 20, 0u, 1048575u, 0u, 0u, {}}, // 59 SYSTEM_DSP_PARAM_DATA
    {1, 9, 0u, 255u, 0u, 0u, {}}, // 60 SYSTEM_DSP_PBRAM_ADRS
    {1, 20, 0u, 1048575u, 0u, 0u, {}}, // 61 SYSTEM_DSP_PBRAM_DATA
    {1, 8, 0u, 255u, 0u, 0u, {}}, // 62 SYSTEM_DSP_WRAM_ADRS
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 63 SYSTEM_DSP_WRAM_DATA
    {1, 9, 0u, 255u, 0u, 0u, {}}, // 64 SYSTEM_DSP_DRAM_ADRS
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 65 SYSTEM_DSP_DRAM_DATA
    {1, 8, 0u, 255u, 0u, 0u, {}}, // 66 SYSTEM_DSP_TRAM_ADRS
    {1, 20, 0u, 1048575u, 0u, 0u, {}}, // 67 SYSTEM_DSP_TRAM_DATA
    {1, 11, 0u, 2047u, 0u, 0u, {}}, // 68 SYSTEM_DSP_MPRAM_ADRS
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 69 SYSTEM_DSP_MPRAM_DATA
    {1, 8, 0u, 255u, 0u, 0u, {}}, // 70 SYSTEM_DSP_VARAM_ADRS
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 71 SYSTEM_DSP_VARAM_DATA_H
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 72 SYSTEM_DSP_VARAM_DATA_L
    {1, 5, 0u, 31u, 0u, 0u, {}}, // 73 SYSTEM_DSP_VBRAM_ADRS
    {1, 14, 0u, 16383u, 0u, 0u, {}}, // 74 SYSTEM_DSP_VBRAM_DATA_H
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 75 SYSTEM_DSP_VBRAM_DATA_L
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 76 SYSTEM_STRETCH_TUNING_MODE
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 77 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 78 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 79 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 80 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 81 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 82 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 83 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 84 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 85 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 86 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 87 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 88 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 89 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 90 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 91 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 92 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 93 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 94 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 95 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 96 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 97 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 98 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 99 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 100 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 101 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 102 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 103 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 104 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 105 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 106 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 107 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 108 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 109 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 110 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 111 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 112 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 113 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 114 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 115 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 116 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 117 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 118 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 119 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 120 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 121 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 122 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 123 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 124 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 125 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 126 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 127 (unassigned)
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 128 SYSTEM_PHONE_JACK
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 129 SYSTEM_PANEL_VOLUME
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 130 SYSTEM_DAMPER_PEDAL_ONOFF
    {1, 2, 0u, 3u, 0u, 0u, {}}, // 131 SYSTEM_DAMPER_PEDAL_HALF
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 132 SYSTEM_DAMPER_PEDAL_ANALOG
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 133 SYSTEM_ASGN_PEDAL_ONOFF
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 134 SYSTEM_SOFT_PEDAL_ONOFF
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 135 SYSTEM_SOSTENUTO_PEDAL_ONOFF
    {1, 14, 0u, 16383u, 8192u, 0u, {}}, // 136 SYSTEM_PITCH_BENDER
    {1, 8, 0u, 91u, 0u, 0u, {}}, // 137 SYSTEM_RESO_KEY
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 138 SYSTEM_RESO_DAMPER_ENVELOPE_CURRENT
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 139 SYSTEM_RESO_DAMPER_ENVELOPE_TARGET
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 140 SYSTEM_RESO_DAMPER_ENVELOPE_RATE
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 141 SYSTEM_RESO_DAMPER_ENVELOPE_RATE_LINEAR_BIAS
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 142 SYSTEM_RESO_DAMPER_ENVELOPE_ATTACK_RATE
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 143 SYSTEM_RESO_RESONANCE_ENVELOPE_CURRENT
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 144 SYSTEM_RESO_RESONANCE_ENVELOPE_TARGET
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 145 SYSTEM_RESO_RESONANCE_ENVELOPE_RATE
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 146 SYSTEM_RESO_RESONANCE_ENVELOPE_RATE_LINEAR_BIAS
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 147 SYSTEM_RESO_RESONANCE_ENVELOPE_ATTACK_RATE
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 148 SYSTEM_RESO_HIGH_PASS_FILTER
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 149 SYSTEM_RESO_COMB_FILTER_WRITE_ADDRESS
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 150 SYSTEM_RESO_COMB_FILTER_READ_ADDRESS
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 151 SYSTEM_RESO_COMB_FILTER_FEEDBACK
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 152 SYSTEM_RESO_TOTAL_VOLUME_CURRENT
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 153 SYSTEM_RESO_TOTAL_VOLUME_TARGET
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 154 SYSTEM_RESO_TOTAL_VOLUME_RATE
    {1, 7, 0u, 3u, 0u, 0u, {}}, // 155 SYSTEM_FIR_TARGET
    {1, 10, 0u, 1023u, 0u, 0u, {}}, // 156 SYSTEM_FIR_ADRS
    {1, 20, 0u, 1048575u, 0u, 0u, {}}, // 157 SYSTEM_FIR_DATA
    {1, 1, 0u, 1u, 1u, 0u, {}}, // 158 SYSTEM_MIDI_TEST_CTRL_FLAG
    {1, 8, 0u, 255u, 128u, 0u, {}}, // 159 SYSTEM_MIDI_TEST_VOL_L_OFFSET
    {1, 8, 0u, 255u, 128u, 0u, {}}, // 160 SYSTEM_MIDI_TEST_VOL_R_OFFSET
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 161 SYSTEM_SEQ_FREE_SIZE
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 162 SYSTEM_ML_FREE_SIZE
    {1, 32, 0u, 4294967295u, 196608u, 0u, {}}, // 163 SYSTEM_ML_MAX_SIZE
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 164 SYSTEM_DELETE_SEQ
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 165 SYSTEM_DELETE_ML
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 166 SYSTEM_MEMORIZE_FLASH
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 167 SYSTEM_PS_CATEGORY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 168 SYSTEM_PS_MEMORY
    {1, 14, 0u, 16383u, 1u, 0u, {}}, // 169 SYSTEM_PS_NUMBER
    {4, 14, 0u, 16383u, 0u, 0u, {}}, // 170 SYSTEM_PS_BLOCK
    {1, 14, 0u, 16383u, 0u, 0u, {}}, // 171 SYSTEM_PS_INDEX
    {1, 14, 0u, 16383u, 0u, 0u, {}}, // 172 SYSTEM_PS_ID
    {2, 32, 0u, 4294967295u, 0u, 0u, {}}, // 173 SYSTEM_PARAMETER_BIT_PLACEMENT
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 174 SYSTEM_CURRENT_PS_STRUCT_SIZE
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 175 SYSTEM_CURRENT_PS_EXISTENCE
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 176 SYSTEM_CURRENT_PS_SIZE
    {16, 8, 0u, 127u, 32u, 0u, {}}, // 177 SYSTEM_CURRENT_PS_NAME
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 178 SYSTEM_MAX_PS_SIZE
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 179 SYSTEM_AREA_SIZE
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 180 SYSTEM_AVAILABLE_SIZE
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 181 SYSTEM_FREE_SIZE
    {1, 14, 0u, 65535u, 0u, 0u, {}}, // 182 SYSTEM_MAX_PS_NUMBER
    {1, 2, 0u, 2u, 0u, 0u, {}}, // 183 SYSTEM_BULK_SESSION_ENABLE
    {1, 14, 0u, 16383u, 20u, 0u, {}}, // 184 SYSTEM_BULK_SESSION_ONEWAY_MIN_INTERVAL
    {1, 14, 0u, 16383u, 2048u, 0u, {}}, // 185 SYSTEM_BULK_SESSION_ONEWAY_MAX_INTERVAL
    {1, 14, 0u, 16383u, 20u, 0u, {}}, // 186 SYSTEM_BULK_SESSION_ONEWAY_CURRENT_INTERVAL
    {1, 14, 0u, 16383u, 128u, 0u, {}}, // 187 SYSTEM_BULK_SESSION_ONEWAY_MAX_DATA_LENGTH
    {1, 14, 0u, 16383u, 128u, 0u, {}}, // 188 SYSTEM_BULK_SESSION_ONEWAY_CURENT_DATA_LENGTH
    {1, 14, 0u, 16383u, 2048u, 0u, {}}, // 189 SYSTEM_BULK_SESSION_HANDSHAKE_MAX_INTERVAL
    {1, 14, 0u, 16383u, 128u, 0u, {}}, // 190 SYSTEM_BULK_SESSION_HANDSHAKE_MAX_DATA_LENGTH
    {1, 14, 0u, 16383u, 128u, 0u, {}}, // 191 SYSTEM_BULK_SESSION_HANDSHAKE_CURRNET_DATA_LENGTH
    {1, 7, 0u, 127u, 3u, 0u, {}}, // 192 SYSTEM_BULK_SESSION_HANDSHAKE_RETRY_NUMBER
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 193 SYSTEM_CLEAR_IPS_TEST_BUFFER
    {256, 7, 0u, 127u, 0u, 0u, {}}, // 194 SYSTEM_IPS_TEST_BUFFER
    {1, 7, 0u, 255u, 0u, 0u, {}}, // 195 SYSTEM_UIM_MODE
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 196 SYSTEM_UIM_MODE_GET
    {1, 7, 0u, 255u, 0u, 0u, {}}, // 197 SYSTEM_UIM_SELECTED_MODE_STATE
    {1, 14, 0u, 16383u, 0u, 0u, {}}, // 198 SYSTEM_UIM_EVENT
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 199 SYSTEM_UIM_EVENT_PARAM1
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 200 SYSTEM_UIM_EVENT_PARAM2
    {1, 2, 0u, 3u, 0u, 0u, {}}, // 201 SYSTEM_UIM_CURRENT_ZONE
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 202 SYSTEM_UIM_RENEW_ARPEGGIO
    {4, 7, 0u, 1u, 0u, 0u, {}}, // 203 SYSTEM_UIM_TONE_EDIT_FLAG
    {4, 7, 0u, 1u, 0u, 0u, {}}, // 204 SYSTEM_UIM_ARPEGGIO_EDIT_FLAG
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 205 SYSTEM_UIM_PATCH_EDIT_FLAG
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 206 SYSTEM_EDITOR_COMMAND
    {10, 32, 0u, 4294967295u, 0u, 0u, {}}, // 207 SYSTEM_EDITOR_DATA
};

const PsParameterAttrib PsAttrib_SETUP[32] = {
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 0 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 1 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 2 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 3 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 4 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 5 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 6 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 7 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 8 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 9 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 10 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 11 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 12 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 13 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 14 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 15 (unassigned)
    {1, 2, 0u, 3u, 0u, 0u, {}}, // 16 SETUP_MIXER_MASTER_ATTENUATE
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 17 SETUP_MIXER_MASTER_SEND
    {1, 2, 0u, 3u, 0u, 0u, {}}, // 18 SETUP_MIXER_CHORUS_ATTENUATE
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 19 SETUP_MIXER_CHORUS_SEND
    {1, 2, 0u, 3u, 0u, 0u, {}}, // 20 SETUP_MIXER_REVERB_ATTENUATE
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 21 SETUP_MIXER_REVERB_SEND
    {1, 2, 0u, 3u, 0u, 0u, {}}, // 22 SETUP_MIXER_DELAY_ATTENUATE
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 23 SETUP_MIXER_DELAY_SEND
    {1, 2, 0u, 3u, 0u, 0u, {}}, // 24 SETUP_MIXER_INSERTION_ATTENUATE
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 25 SETUP_MIXER_INSERTION_SEND
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 26 SETUP_MIXER_INSERTION_RETURN
    {1, 2, 0u, 3u, 0u, 0u, {}}, // 27 SETUP_TG_KFF_FILTER_GAIN
    {1, 2, 0u, 3u, 1u, 0u, {}}, // 28 SETUP_TG_TVF_GAIN
    {1, 3, 0u, 7u, 4u, 0u, {}}, // 29 SETUP_TG_EG_RELEASE_THRESH
    {1, 4, 0u, 15u, 15u, 0u, {}}, // 30 SETUP_MIDI_MIDI_GLOBAL_CH
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 31 SETUP_MIDI_MIDI_DEVICE_ID
};

const PsParameterAttrib PsAttrib_PATCH[854] = {
    {1, 10, 0u, 1023u, 512u, 512u, {}}, // 0 PATCH_MASTER_FINE_TUNE
    {1, 10, 0u, 1023u, 512u, 512u, {}}, // 1 PATCH_MASTER_FINE_TUNE8
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 2 PATCH_MASTER_COARSE_TUNE
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 3 PATCH_MASTER_VOLUME
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 4 PATCH_MASTER_PAN
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 5 PATCH_CHORUS_RETURN
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 6 PATCH_CHORUS_TO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 7 PATCH_CHORUS_TO_REVERB
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 8 PATCH_REVERB_RETURN
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 9 PATCH_DELAY_TO_REVERB
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 10 PATCH_DELAY_RETURN
    {1, 1, 0u, 1u, 1u, 0u, {}}, // 11 PATCH_COMP_POSITION
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 12 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 13 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 14 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 15 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 16 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 17 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 18 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 19 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 20 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 21 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 22 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 23 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 24 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 25 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 26 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 27 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 28 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 29 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 30 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 31 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 32 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 33 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 34 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 35 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 36 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 37 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 38 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 39 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 40 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 41 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 42 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 43 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 44 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 45 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 46 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 47 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 48 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 49 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 50 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 51 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 52 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 53 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 54 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 55 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 56 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 57 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 58 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 59 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 60 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 61 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 62 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 63 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 64 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 65 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 66 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 67 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 68 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 69 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 70 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 71 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 72 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 73 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 74 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 75 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 76 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 77 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 78 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 79 (unassigned)
    {1, 7, 0u, 24u, 2u, 0u, {}}, // 80 PATCH_SYS_CHO_TYPE
    {1, 7, 0u, 127u, 3u, 0u, {}}, // 81 PATCH_SYS_CHO_RATE
    {1, 7, 0u, 127u, 19u, 0u, {}}, // 82 PATCH_SYS_CHO_DEPTH
    {1, 7, 0u, 127u, 8u, 0u, {}}, // 83 PATCH_SYS_CHO_FEEDBACK
    {1, 7, 0u, 127u, 79u, 0u, {}}, // 84 PATCH_SYS_CHO_TONE
    {1, 20, 0u, 524287u, 65536u, 0u, {}}, // 85 PATCH_SYS_CHO_INPUT
    {1, 7, 0u, 127u, 117u, 0u, {}}, // 86 PATCH_SYS_CHO_DELAY
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 87 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 88 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 89 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 90 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 91 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 92 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 93 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 94 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 95 (unassigned)
    {1, 7, 0u, 19u, 4u, 0u, {}}, // 96 PATCH_SYS_DEL_TYPE
    {1, 7, 0u, 127u, 58u, 0u, {}}, // 97 PATCH_SYS_DEL_TIME
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 98 PATCH_SYS_DEL_RATIO_CENTER
    {1, 7, 0u, 127u, 5u, 0u, {}}, // 99 PATCH_SYS_DEL_RATIO_LEFT
    {1, 7, 0u, 127u, 5u, 0u, {}}, // 100 PATCH_SYS_DEL_RATIO_RIGHT
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 101 PATCH_SYS_DEL_LEVEL_CENTER
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 102 PATCH_SYS_DEL_LEVEL_LEFT
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 103 PATCH_SYS_DEL_LEVEL_RIGHT
    {1, 7, 0u, 127u, 32u, 0u, {}}, // 104 PATCH_SYS_DEL_FEEDBACK
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 105 PATCH_SYS_DEL_HIGH_DAMP
    {1, 7, 0u, 10u, 0u, 0u, {}}, // 106 PATCH_SYS_DEL_TEMPO_SYNC
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 107 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 108 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 109 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 110 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 111 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 112 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 113 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 114 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 115 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 116 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 117 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 118 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 119 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 120 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 121 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 122 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 123 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 124 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 125 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 126 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 127 (unassigned)
    {1, 7, 0u, 19u, 17u, 0u, {}}, // 128 PATCH_SYS_REV_TYPE
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 129 PATCH_SYS_REV_FEEDBACK
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 130 PATCH_SYS_REV_ER_LEVEL
    {1, 7, 0u, 127u, 103u, 0u, {}}, // 131 PATCH_SYS_REV_DAMP
    {1, 7, 0u, 127u, 101u, 0u, {}}, // 132 PATCH_SYS_REV_TONE
    {1, 20, 0u, 524287u, 73728u, 0u, {}}, // 133 PATCH_SYS_REV_INPUT
    {1, 8, 0u, 24u, 12u, 12u, {}}, // 134 PATCH_BRILLIANCE
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 135 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 136 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 137 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 138 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 139 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 140 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 141 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 142 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 143 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 144 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 145 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 146 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 147 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 148 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 149 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 150 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 151 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 152 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 153 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 154 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 155 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 156 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 157 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 158 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 159 (unassigned)
    {1, 7, 0u, 12u, 0u, 0u, {}}, // 160 PATCH_MAS_EQ_LOW_FREQ
    {1, 7, 0u, 24u, 12u, 12u, {}}, // 161 PATCH_MAS_EQ_LOW_GAIN
    {1, 7, 0u, 19u, 0u, 0u, {}}, // 162 PATCH_MAS_EQ_MID1_FREQ
    {1, 7, 0u, 24u, 12u, 12u, {}}, // 163 PATCH_MAS_EQ_MID1_GAIN
    {1, 7, 0u, 19u, 4u, 0u, {}}, // 164 PATCH_MAS_EQ_MID2_FREQ
    {1, 7, 0u, 24u, 12u, 12u, {}}, // 165 PATCH_MAS_EQ_MID2_GAIN
    {1, 7, 0u, 9u, 2u, 0u, {}}, // 166 PATCH_MAS_EQ_HIGH_FREQ
    {1, 7, 0u, 24u, 12u, 12u, {}}, // 167 PATCH_MAS_EQ_HIGH_GAIN
    {1, 7, 0u, 127u, 74u, 0u, {}}, // 168 PATCH_MAS_EQ_INPUT
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 169 PATCH_MAS_EQ_OUTPUT
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 170 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 171 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 172 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 173 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 174 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 175 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 176 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 177 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 178 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 179 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 180 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 181 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 182 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 183 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 184 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 185 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 186 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 187 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 188 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 189 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 190 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 191 (unassigned)
    {1, 7, 0u, 127u, 4u, 0u, {}}, // 192 PATCH_MAS_LIM_THRESHOLD
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 193 PATCH_MAS_LIM_RATIO
    {1, 7, 0u, 127u, 53u, 0u, {}}, // 194 PATCH_MAS_LIM_LEVEL
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 195 PATCH_MAS_LIM_ATTACK
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 196 PATCH_MAS_LIM_RELEASE
    {1, 8, 0u, 127u, 32u, 0u, {}}, // 197 PATCH_LINE_IN_THRESHOLD
    {1, 4, 0u, 15u, 15u, 0u, {}}, // 198 PATCH_SYSTEM_RESO_STRING_RESONANCE
    {1, 4, 0u, 15u, 15u, 0u, {}}, // 199 PATCH_SYSTEM_RESO_DAMPER_RESONANCE
    {1, 1, 0u, 1u, 1u, 0u, {}}, // 200 PATCH_SYSTEM_RESO_DAMPER_RESONANCE_NOISE_ENABLE
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 201 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 202 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 203 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 204 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 205 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 206 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 207 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 208 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 209 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 210 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 211 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 212 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 213 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 214 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 215 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 216 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 217 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 218 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 219 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 220 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 221 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 222 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 223 (unassigned)
    {1, 1, 0u, 1u, 1u, 0u, {48}}, // 224 PATCH_PART_PART_ENABLE
    {1, 1, 0u, 1u, 0u, 0u, {48}}, // 225 PATCH_PART_KEYBOARD_PART
    {1, 1, 0u, 1u, 0u, 0u, {48}}, // 226 PATCH_PART_ACCOMP_PART
    {1, 1, 0u, 1u, 0u, 0u, {48}}, // 227 PATCH_PART_SONG_PART
    {1, 14, 0u, 16383u, 0u, 0u, {48}}, // 228 PATCH_PART_TONE_NUM
    {1, 10, 0u, 1023u, 512u, 512u, {48}}, // 229 PATCH_PART_FINE_TUNE
    {1, 7, 40u, 88u, 64u, 64u, {48}}, // 230 PATCH_PART_COARSE_TUNE
    {1, 1, 0u, 1u, 1u, 0u, {48}}, // 231 PATCH_PART_SCALE_TUNE_ENABLE
    {1, 1, 0u, 1u, 1u, 0u, {48}}, // 232 PATCH_PART_RESONANCE_ENABLE
    {1, 7, 0u, 127u, 64u, 0u, {48}}, // 233 PATCH_PART_RESONANCE_RETURN_LEVEL
    {1, 7, 0u, 127u, 100u, 0u, {48}}, // 234 PATCH_PART_VOLUME
    {1, 7, 0u, 127u, 127u, 0u, {48}}, // 235 PATCH_PART_ACMP_VOLUME
    {1, 7, 0u, 127u, 64u, 64u, {48}}, // 236 PATCH_PART_PAN
    {1, 7, 0u, 127u, 0u, 0u, {48}}, // 237 PATCH_PART_CHO_SEND
    {1, 7, 0u, 127u, 40u, 0u, {48}}, // 238 PATCH_PART_REV_SEND
    {1, 7, 0u, 127u, 0u, 0u, {48}}, // 239 PATCH_PART_DEL_SEND
    {1, 7, 0u, 24u, 2u, 0u, {48}}, // 240 PATCH_PART_BEND_RANGE
    {1, 2, 0u, 2u, 0u, 0u, {48}}, // 241 PATCH_PART_LINE_SELECT
    {1, 32, 0u, 1u, 0u, 0u, {48}}, // 242 PATCH_PART_ADDITIONAL_RESERVED_0
    {1, 32, 0u, 1u, 0u, 0u, {48}}, // 243 PATCH_PART_ADDITIONAL_RESERVED_1
    {1, 32, 0u, 1u, 0u, 0u, {48}}, // 244 PATCH_PART_ADDITIONAL_RESERVED_2
    {16, 7, 0u, 127u, 32u, 0u, {}}, // 245 PATCH_ETC_NAME
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 246 PATCH_ETC_KEYBOARD_VOLUME
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 247 PATCH_ETC_ACCOMP_VOLUME
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 248 PATCH_ETC_SONG_KEYBOARD_VOLUME
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 249 PATCH_ETC_SONG_ACCOMP_VOLUME
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 250 PATCH_ETC_SONG_VOLUME
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 251 PATCH_ETC_ACCOMP_FADE_VOLUME
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 252 PATCH_ETC_SONG_ACCOMP_FADE_VOLUME
    {1, 1, 0u, 1u, 1u, 0u, {}}, // 253 PATCH_ETC_STRETCH_TUNE_ENABLE
    {1, 1, 0u, 1u, 1u, 0u, {}}, // 254 PATCH_ETC_CHANGED
    {1, 8, 0u, 255u, 0u, 0u, {4, 2}}, // 255 PATCH_ETC_KNOB_ASSIGNABLE_PARAM
    {1, 8, 0u, 255u, 0u, 0u, {4, 2}}, // 256 PATCH_ETC_KNOB_ASSIGNABLE_VALUE
    {1, 7, 0u, 127u, 0u, 0u, {4, 2}}, // 257 PATCH_ETC_KNOB_ASSIGNABLE_MIN
    {1, 7, 0u, 127u, 127u, 0u, {4, 2}}, // 258 PATCH_ETC_KNOB_ASSIGNABLE_MAX
    {1, 7, 0u, 127u, 0u, 0u, {4, 2}}, // 259 PATCH_ETC_KNOB_ASSIGNABLE_MSB
    {1, 7, 0u, 127u, 0u, 0u, {4, 2}}, // 260 PATCH_ETC_KNOB_ASSIGNABLE_LSB
    {1, 1, 0u, 1u, 0u, 0u, {4, 2}}, // 261 PATCH_ETC_KNOB_ASSIGNABLE_DATATYPE
    {1, 1, 0u, 1u, 0u, 0u, {4, 2}}, // 262 PATCH_ETC_KNOB_ASSIGNABLE_ADDITIONAL_PEDAL_TOGGLE_FLAG
    {1, 32, 0u, 1u, 0u, 0u, {4, 2}}, // 263 PATCH_ETC_KNOB_ASSIGNABLE_ADDITIONAL_RESERVED_1
    {1, 8, 0u, 255u, 0u, 0u, {6, 2}}, // 264 PATCH_ETC_SLIDER_ASSIGNABLE_PARAM
    {1, 8, 0u, 255u, 0u, 0u, {6, 2}}, // 265 PATCH_ETC_SLIDER_ASSIGNABLE_VALUE
    {1, 7, 0u, 127u, 0u, 0u, {6, 2}}, // 266 PATCH_ETC_SLIDER_ASSIGNABLE_MIN
    {1, 7, 0u, 127u, 127u, 0u, {6, 2}}, // 267 PATCH_ETC_SLIDER_ASSIGNABLE_MAX
    {1, 7, 0u, 127u, 0u, 0u, {6, 2}}, // 268 PATCH_ETC_SLIDER_ASSIGNABLE_MSB
    {1, 7, 0u, 127u, 0u, 0u, {6, 2}}, // 269 PATCH_ETC_SLIDER_ASSIGNABLE_LSB
    {1, 1, 0u, 1u, 0u, 0u, {6, 2}}, // 270 PATCH_ETC_SLIDER_ASSIGNABLE_DATATYPE
    {1, 1, 0u, 1u, 0u, 0u, {6, 2}}, // 271 PATCH_ETC_SLIDER_ASSIGNABLE_ADDITIONAL_PEDAL_TOGGLE_FLAG
    {1, 32, 0u, 1u, 0u, 0u, {6, 2}}, // 272 PATCH_ETC_SLIDER_ASSIGNABLE_ADDITIONAL_RESERVED_1
    {1, 8, 0u, 255u, 0u, 0u, {2}}, // 273 PATCH_ETC_MODULATION_ASSIGNABLE_PARAM
    {1, 8, 0u, 255u, 0u, 0u, {2}}, // 274 PATCH_ETC_MODULATION_ASSIGNABLE_VALUE
    {1, 7, 0u, 127u, 0u, 0u, {2}}, // 275 PATCH_ETC_MODULATION_ASSIGNABLE_MIN
    {1, 7, 0u, 127u, 127u, 0u, {2}}, // 276 PATCH_ETC_MODULATION_ASSIGNABLE_MAX
    {1, 7, 0u, 127u, 0u, 0u, {2}}, // 277 PATCH_ETC_MODULATION_ASSIGNABLE_MSB
    {1, 7, 0u, 127u, 0u, 0u, {2}}, // 278 PATCH_ETC_MODULATION_ASSIGNABLE_LSB
    {1, 1, 0u, 1u, 0u, 0u, {2}}, // 279 PATCH_ETC_MODULATION_ASSIGNABLE_DATATYPE
    {1, 1, 0u, 1u, 0u, 0u, {2}}, // 280 PATCH_ETC_MODULATION_ASSIGNABLE_ADDITIONAL_PEDAL_TOGGLE_FLAG
    {1, 32, 0u, 1u, 0u, 0u, {2}}, // 281 PATCH_ETC_MODULATION_ASSIGNABLE_ADDITIONAL_RESERVED_1
    {1, 8, 20u, 255u, 120u, 0u, {}}, // 282 PATCH_ETC_TEMPO
    {1, 32, 0u, 999u, 0u, 0u, {}}, // 283 PATCH_ETC_PHRASE_SEQ_NUMBER
    {1, 4, 0u, 7u, 2u, 0u, {}}, // 284 PATCH_ETC_HAMMER_RESPONSE
    {1, 1, 0u, 1u, 1u, 0u, {4}}, // 285 PATCH_ETC_ZONE_ZONE_ENABLE
    {1, 7, 0u, 127u, 0u, 0u, {4}}, // 286 PATCH_ETC_ZONE_KEYRANGE_LOW
    {1, 7, 0u, 127u, 127u, 0u, {4}}, // 287 PATCH_ETC_ZONE_KEYRANGE_HI
    {1, 7, 0u, 127u, 0u, 0u, {4}}, // 288 PATCH_ETC_ZONE_VELRANGE_LOW
    {1, 7, 0u, 127u, 127u, 0u, {4}}, // 289 PATCH_ETC_ZONE_VELRANGE_HI
    {1, 7, 0u, 24u, 2u, 0u, {4}}, // 290 PATCH_ETC_ZONE_BENDRANGE_LOW
    {1, 7, 0u, 24u, 2u, 0u, {4}}, // 291 PATCH_ETC_ZONE_BENDRANGE_HI
    {1, 7, 62u, 66u, 64u, 64u, {4}}, // 292 PATCH_ETC_ZONE_OCTAVESHIFT
    {1, 7, 52u, 76u, 64u, 64u, {4}}, // 293 PATCH_ETC_ZONE_TRANSPOSE
    {1, 1, 0u, 1u, 1u, 0u, {4}}, // 294 PATCH_ETC_ZONE_KNOB1_ENABLE
    {1, 1, 0u, 1u, 1u, 0u, {4}}, // 295 PATCH_ETC_ZONE_KNOB2_ENABLE
    {1, 1, 0u, 1u, 1u, 0u, {4}}, // 296 PATCH_ETC_ZONE_KNOB3_ENABLE
    {1, 1, 0u, 1u, 1u, 0u, {4}}, // 297 PATCH_ETC_ZONE_KNOB4_ENABLE
    {1, 1, 0u, 1u, 1u, 0u, {4}}, // 298 PATCH_ETC_ZONE_SLIDER1_ENABLE
    {1, 1, 0u, 1u, 1u, 0u, {4}}, // 299 PATCH_ETC_ZONE_SLIDER2_ENABLE
    {1, 1, 0u, 1u, 1u, 0u, {4}}, // 300 PATCH_ETC_ZONE_SLIDER3_ENABLE
    {1, 1, 0u, 1u, 1u, 0u, {4}}, // 301 PATCH_ETC_ZONE_SLIDER4_ENABLE
    {1, 1, 0u, 1u, 1u, 0u, {4}}, // 302 PATCH_ETC_ZONE_SLIDER5_ENABLE
    {1, 1, 0u, 1u, 1u, 0u, {4}}, // 303 PATCH_ETC_ZONE_SLIDER6_ENABLE
    {1, 1, 0u, 1u, 1u, 0u, {4}}, // 304 PATCH_ETC_ZONE_PEDAL1_ENABLE
    {1, 1, 0u, 1u, 1u, 0u, {4}}, // 305 PATCH_ETC_ZONE_PEDAL2_ENABLE
    {1, 1, 0u, 1u, 1u, 0u, {4}}, // 306 PATCH_ETC_ZONE_BENDER_ENABLE
    {1, 1, 0u, 1u, 1u, 0u, {4}}, // 307 PATCH_ETC_ZONE_WHEEL_ENABLE
    {1, 1, 0u, 1u, 1u, 0u, {4}}, // 308 PATCH_ETC_ZONE_ARPEGGIO_ENABLE
    {1, 1, 0u, 1u, 1u, 0u, {4}}, // 309 PATCH_ETC_ZONE_PHRASE_ENABLE
    {1, 2, 0u, 2u, 0u, 0u, {4}}, // 310 PATCH_ETC_ZONE_PROGBANK_MIDI_OUT
    {1, 7, 0u, 127u, 0u, 0u, {4}}, // 311 PATCH_ETC_ZONE_PROGBANK_BANK_MSB
    {1, 7, 0u, 127u, 0u, 0u, {4}}, // 312 PATCH_ETC_ZONE_PROGBANK_BANK_LSB
    {1, 7, 0u, 127u, 0u, 0u, {4}}, // 313 PATCH_ETC_ZONE_PROGBANK_PROGRAM_CHANGE
    {1, 1, 0u, 1u, 0u, 0u, {4}}, // 314 PATCH_ETC_ZONE_ARPEGGIO_TARGET
    {1, 8, 0u, 128u, 60u, 0u, {4}}, // 315 PATCH_ETC_ZONE_ARPEGGIO_ORIGINAL_KEY
    {1, 8, 0u, 199u, 0u, 0u, {4}}, // 316 PATCH_ETC_ZONE_ARPEGGIO_ARP_NUMBER
    {1, 10, 0u, 999u, 0u, 0u, {4}}, // 317 PATCH_ETC_ZONE_ARPEGGIO_PHRASE_NUMBER
    {1, 8, 0u, 255u, 0u, 0u, {4, 200}}, // 318 PATCH_ETC_ZONE_ARPEGGIO_DATA_ARP_DATA
    {1, 1, 0u, 1u, 0u, 0u, {4}}, // 319 PATCH_ETC_ZONE_TONEDATA_SAVED
    {1, 1, 0u, 1u, 0u, 0u, {4}}, // 320 PATCH_ETC_ZONE_ARPDATA_SAVED
    {1, 32, 0u, 1u, 0u, 0u, {4}}, // 321 PATCH_ETC_ZONE_ADDITIONAL_RESERVED_0
    {1, 32, 0u, 1u, 0u, 0u, {4}}, // 322 PATCH_ETC_ZONE_ADDITIONAL_RESERVED_1
    {1, 32, 0u, 1u, 0u, 0u, {4}}, // 323 PATCH_ETC_ZONE_ADDITIONAL_RESERVED_2
    {1, 32, 0u, 2u, 0u, 0u, {}}, // 324 PATCH_ETC_ADDITIONAL_ARPEGGIO_HOLD
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 325 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 326 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 327 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 328 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 329 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 330 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 331 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 332 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 333 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 334 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 335 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 336 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 337 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 338 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 339 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 340 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 341 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 342 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 343 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 344 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 345 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 346 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 347 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 348 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 349 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 350 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 351 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 352 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 353 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 354 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 355 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 356 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 357 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 358 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 359 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 360 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 361 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 362 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 363 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 364 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 365 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 366 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 367 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 368 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 369 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 370 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 371 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 372 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 373 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 374 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 375 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 376 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 377 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 378 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 379 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 380 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 381 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 382 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 383 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 384 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 385 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 386 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 387 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 388 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 389 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 390 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 391 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 392 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 393 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 394 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 395 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 396 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 397 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 398 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 399 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 400 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 401 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 402 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 403 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 404 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 405 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 406 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 407 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 408 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 409 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 410 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 411 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 412 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 413 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 414 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 415 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 416 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 417 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 418 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 419 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 420 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 421 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 422 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 423 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 424 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 425 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 426 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 427 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 428 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 429 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 430 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 431 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 432 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 433 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 434 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 435 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 436 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 437 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 438 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 439 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 440 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 441 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 442 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 443 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 444 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 445 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 446 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 447 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 448 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 449 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 450 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 451 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 452 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 453 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 454 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 455 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 456 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 457 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 458 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 459 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 460 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 461 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 462 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 463 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 464 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 465 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 466 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 467 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 468 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 469 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 470 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 471 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 472 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 473 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 474 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 475 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 476 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 477 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 478 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 479 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 480 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 481 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 482 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 483 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 484 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 485 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 486 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 487 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 488 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 489 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 490 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 491 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 492 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 493 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 494 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 495 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 496 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 497 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 498 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 499 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 500 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 501 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 502 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 503 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 504 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 505 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 506 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 507 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 508 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 509 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 510 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 511 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 512 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 513 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 514 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 515 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 516 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 517 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 518 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 519 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 520 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 521 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 522 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 523 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 524 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 525 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 526 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 527 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 528 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 529 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 530 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 531 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 532 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 533 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 534 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 535 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 536 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 537 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 538 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 539 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 540 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 541 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 542 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 543 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 544 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 545 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 546 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 547 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 548 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 549 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 550 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 551 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 552 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 553 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 554 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 555 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 556 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 557 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 558 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 559 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 560 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 561 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 562 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 563 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 564 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 565 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 566 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 567 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 568 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 569 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 570 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 571 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 572 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 573 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 574 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 575 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 576 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 577 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 578 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 579 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 580 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 581 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 582 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 583 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 584 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 585 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 586 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 587 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 588 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 589 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 590 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 591 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 592 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 593 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 594 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 595 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 596 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 597 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 598 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 599 (unassigned)
    {1, 4, 0u, 15u, 8u, 0u, {}}, // 600 PATCH_ETC_ADDITIONAL_DAMPER_RESONANCE_NOISE_VOLUME
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 601 PATCH_ETC_ADDITIONAL_DATA_VERSION
    {1, 8, 0u, 1u, 0u, 0u, {}}, // 602 PATCH_ETC_ADDITIONAL_RESERVED_0
    {1, 16, 0u, 1u, 0u, 0u, {}}, // 603 PATCH_ETC_ADDITIONAL_RESERVED_1
    {1, 32, 0u, 1u, 0u, 0u, {}}, // 604 PATCH_ETC_ADDITIONAL_RESERVED_2
    {1, 7, 0u, 15u, 0u, 0u, {48}}, // 605 PATCH_ETC_MIDI_OUTCH
    {1, 7, 0u, 16u, 1u, 1u, {48}}, // 606 PATCH_ETC_MIDI_INCH
    {1, 1, 0u, 1u, 1u, 0u, {48}}, // 607 PATCH_ETC_MIDI_GENOUT
    {1, 1, 0u, 1u, 1u, 0u, {48}}, // 608 PATCH_ETC_MIDI_MIDIOUT
    {1, 1, 0u, 1u, 1u, 0u, {48}}, // 609 PATCH_ETC_MIDI_USBOUT
    {1, 7, 0u, 127u, 127u, 0u, {2}}, // 610 PATCH_ETC_PEDAL_ON_VALUE
    {1, 7, 0u, 127u, 127u, 0u, {2}}, // 611 PATCH_ETC_PEDAL_ON_RATE
    {1, 7, 0u, 127u, 0u, 0u, {2}}, // 612 PATCH_ETC_PEDAL_OFF_VALUE
    {1, 7, 0u, 127u, 127u, 0u, {2}}, // 613 PATCH_ETC_PEDAL_OFF_RATE
    {1, 8, 0u, 255u, 0u, 0u, {2, 2}}, // 614 PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_PARAM
    {1, 8, 0u, 255u, 0u, 0u, {2, 2}}, // 615 PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_VALUE
    {1, 7, 0u, 127u, 0u, 0u, {2, 2}}, // 616 PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_MIN
    {1, 7, 0u, 127u, 127u, 0u, {2, 2}}, // 617 PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_MAX
    {1, 7, 0u, 127u, 0u, 0u, {2, 2}}, // 618 PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_MSB
    {1, 7, 0u, 127u, 0u, 0u, {2, 2}}, // 619 PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_LSB
    {1, 1, 0u, 1u, 0u, 0u, {2, 2}}, // 620 PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_DATATYPE
    {1, 1, 0u, 1u, 0u, 0u, {2, 2}}, // 621 PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_ADDITIONAL_PEDAL_TOGGLE_FLAG
    {1, 32, 0u, 1u, 0u, 0u, {2, 2}}, // 622 PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_ADDITIONAL_RESERVED_1
    {16, 7, 0u, 127u, 32u, 0u, {4}}, // 623 PATCH_TONE_NAME
    {1, 4, 0u, 15u, 0u, 0u, {4}}, // 624 PATCH_TONE_KEYON_TIMBRE_TYPE
    {1, 14, 0u, 16383u, 0u, 0u, {4}}, // 625 PATCH_TONE_KEYON_TIMBRE_NUM
    {1, 7, 0u, 127u, 127u, 64u, {4}}, // 626 PATCH_TONE_KEYON_PRONOUNCE_KFF_TOUCH_SENS
    {1, 7, 0u, 127u, 127u, 64u, {4}}, // 627 PATCH_TONE_KEYON_PRONOUNCE_TVF_TOUCH_SENS
    {1, 7, 0u, 127u, 127u, 64u, {4}}, // 628 PATCH_TONE_KEYON_PRONOUNCE_TVA_TOUCH_SENS
    {1, 8, 0u, 255u, 128u, 128u, {4, 3}}, // 629 PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL
    {1, 10, 0u, 1023u, 512u, 512u, {4, 3}}, // 630 PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE
    {1, 8, 0u, 255u, 128u, 128u, {4}}, // 631 PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_CUTOFF
    {1, 8, 0u, 255u, 128u, 128u, {4}}, // 632 PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_GAIN
    {1, 8, 0u, 255u, 128u, 128u, {4, 7}}, // 633 PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_ENV_LEVEL
    {1, 10, 0u, 1023u, 512u, 512u, {4, 7}}, // 634 PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_ENV_RATE
    {1, 8, 0u, 255u, 128u, 128u, {4}}, // 635 PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_CUTOFF
    {1, 8, 0u, 255u, 128u, 128u, {4}}, // 636 PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_RESONANCE
    {1, 7, 0u, 127u, 127u, 0u, {4}}, // 637 PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENVELOPE_DEPTH
    {1, 8, 0u, 255u, 128u, 128u, {4, 7}}, // 638 PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_LEVEL
    {1, 10, 0u, 1023u, 512u, 512u, {4, 7}}, // 639 PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_RATE
    {1, 8, 0u, 255u, 128u, 128u, {4, 7}}, // 640 PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_LEVEL
    {1, 10, 0u, 1023u, 512u, 512u, {4, 7}}, // 641 PATCH_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_RATE
    {1, 4, 0u, 15u, 0u, 0u, {4}}, // 642 PATCH_TONE_KEYOFF_TIMBRE_TYPE
    {1, 14, 0u, 16383u, 0u, 0u, {4}}, // 643 PATCH_TONE_KEYOFF_TIMBRE_NUM
    {1, 7, 0u, 127u, 127u, 64u, {4}}, // 644 PATCH_TONE_KEYOFF_PRONOUNCE_KFF_TOUCH_SENS
    {1, 7, 0u, 127u, 127u, 64u, {4}}, // 645 PATCH_TONE_KEYOFF_PRONOUNCE_TVF_TOUCH_SENS
    {1, 7, 0u, 127u, 127u, 64u, {4}}, // 646 PATCH_TONE_KEYOFF_PRONOUNCE_TVA_TOUCH_SENS
    {1, 8, 0u, 255u, 128u, 128u, {4, 3}}, // 647 PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL
    {1, 10, 0u, 1023u, 512u, 512u, {4, 3}}, // 648 PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE
    {1, 8, 0u, 255u, 128u, 128u, {4}}, // 649 PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_CUTOFF
    {1, 8, 0u, 255u, 128u, 128u, {4}}, // 650 PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_GAIN
    {1, 8, 0u, 255u, 128u, 128u, {4, 7}}, // 651 PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_ENV_LEVEL
    {1, 10, 0u, 1023u, 512u, 512u, {4, 7}}, // 652 PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_ENV_RATE
    {1, 8, 0u, 255u, 128u, 128u, {4}}, // 653 PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_CUTOFF
    {1, 8, 0u, 255u, 128u, 128u, {4}}, // 654 PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_RESONANCE
    {1, 7, 0u, 127u, 127u, 0u, {4}}, // 655 PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_ENVELOPE_DEPTH
    {1, 8, 0u, 255u, 128u, 128u, {4, 7}}, // 656 PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_ENV_LEVEL
    {1, 10, 0u, 1023u, 512u, 512u, {4, 7}}, // 657 PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_ENV_RATE
    {1, 8, 0u, 255u, 128u, 128u, {4, 7}}, // 658 PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVA_ENV_LEVEL
    {1, 10, 0u, 1023u, 512u, 512u, {4, 7}}, // 659 PATCH_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVA_ENV_RATE
    {1, 1, 0u, 1u, 0u, 0u, {4}}, // 660 PATCH_TONE_TRIGGER_PRONOUNCE
    {1, 2, 0u, 2u, 0u, 0u, {4}}, // 661 PATCH_TONE_KEYOFF_VELOCITY_SELECTOR
    {1, 3, 2u, 6u, 4u, 4u, {4}}, // 662 PATCH_TONE_OCT_SHIFT
    {1, 1, 0u, 1u, 0u, 0u, {4}}, // 663 PATCH_TONE_LINE_SELECT
    {1, 7, 0u, 127u, 100u, 0u, {4}}, // 664 PATCH_TONE_LEVEL
    {1, 7, 0u, 127u, 2u, 0u, {4}}, // 665 PATCH_TONE_TVA_KEYOFF_TOUCH_TBL
    {1, 7, 0u, 127u, 127u, 64u, {4}}, // 666 PATCH_TONE_TVA_RATE_KEYOFF_DEPTH
    {1, 7, 0u, 127u, 2u, 0u, {4}}, // 667 PATCH_TONE_TVF_KEYOFF_TOUCH_TBL
    {1, 7, 0u, 127u, 127u, 64u, {4}}, // 668 PATCH_TONE_TVF_RATE_KEYOFF_DEPTH
    {1, 7, 0u, 127u, 2u, 0u, {4}}, // 669 PATCH_TONE_KFF_KEYOFF_TOUCH_TBL
    {1, 7, 0u, 127u, 127u, 64u, {4}}, // 670 PATCH_TONE_KFF_RATE_KEYOFF_DEPTH
    {1, 1, 0u, 1u, 0u, 0u, {4}}, // 671 PATCH_TONE_SYS_FX_SEND_OVERRIDE
    {1, 7, 0u, 127u, 0u, 0u, {4}}, // 672 PATCH_TONE_SYS_FX_SEND_CHO_SEND
    {1, 7, 0u, 127u, 40u, 0u, {4}}, // 673 PATCH_TONE_SYS_FX_SEND_REV_SEND
    {1, 7, 0u, 127u, 0u, 0u, {4}}, // 674 PATCH_TONE_SYS_FX_SEND_DEL_SEND
    {1, 4, 0u, 15u, 15u, 0u, {4}}, // 675 PATCH_TONE_LFO_VIB_WAVE
    {1, 7, 0u, 127u, 64u, 64u, {4}}, // 676 PATCH_TONE_LFO_VIB_RATE
    {1, 7, 0u, 127u, 64u, 64u, {4}}, // 677 PATCH_TONE_LFO_VIB_AUTO_DELAY
    {1, 7, 0u, 127u, 64u, 64u, {4}}, // 678 PATCH_TONE_LFO_VIB_AUTO_RISE
    {1, 7, 0u, 127u, 64u, 64u, {4}}, // 679 PATCH_TONE_LFO_VIB_AUTO_DEPTH
    {1, 7, 0u, 127u, 72u, 64u, {4}}, // 680 PATCH_TONE_LFO_VIB_MOD_DEPTH
    {1, 7, 0u, 127u, 72u, 64u, {4}}, // 681 PATCH_TONE_LFO_VIB_AFTER_DEPTH
    {1, 4, 0u, 15u, 15u, 0u, {4}}, // 682 PATCH_TONE_LFO_LFO_WAVE
    {1, 7, 0u, 127u, 64u, 64u, {4}}, // 683 PATCH_TONE_LFO_LFO_RATE
    {1, 7, 0u, 127u, 64u, 64u, {4}}, // 684 PATCH_TONE_LFO_LFO_FIL_AUTO_DELAY
    {1, 7, 0u, 127u, 64u, 64u, {4}}, // 685 PATCH_TONE_LFO_LFO_FIL_AUTO_RISE
    {1, 7, 0u, 127u, 64u, 64u, {4}}, // 686 PATCH_TONE_LFO_LFO_FIL_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {4}}, // 687 PATCH_TONE_LFO_LFO_FIL_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {4}}, // 688 PATCH_TONE_LFO_LFO_FIL_AFTER_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {4}}, // 689 PATCH_TONE_LFO_LFO_AMP_AUTO_DELAY
    {1, 7, 0u, 127u, 64u, 64u, {4}}, // 690 PATCH_TONE_LFO_LFO_AMP_AUTO_RISE
    {1, 7, 0u, 127u, 64u, 64u, {4}}, // 691 PATCH_TONE_LFO_LFO_AMP_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {4}}, // 692 PATCH_TONE_LFO_LFO_AMP_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {4}}, // 693 PATCH_TONE_LFO_LFO_AMP_AFTER_DEPTH
    {1, 7, 0u, 127u, 0u, 0u, {4}}, // 694 PATCH_TONE_EXTTBL_NUM
    {1, 4, 0u, 15u, 0u, 0u, {4}}, // 695 PATCH_TONE_EXTTBL_TYPE
    {1, 4, 0u, 15u, 0u, 0u, {4}}, // 696 PATCH_TONE_STRETCH_TUNING
    {1, 1, 0u, 1u, 1u, 0u, {4}}, // 697 PATCH_TONE_CHANGED
    {1, 1, 0u, 1u, 0u, 0u, {4}}, // 698 PATCH_TONE_DYNAMIC_PANNING
    {1, 1, 0u, 1u, 1u, 0u, {4}}, // 699 PATCH_TONE_DSPPAN
    {16, 7, 0u, 127u, 32u, 0u, {4}}, // 700 PATCH_TONE_DSP_NAME
    {1, 14, 0u, 16383u, 0u, 0u, {4}}, // 701 PATCH_TONE_DSP_ALGORITHM
    {32, 7, 0u, 127u, 64u, 0u, {4}}, // 702 PATCH_TONE_DSP_PARAMETER7
    {16, 32, 0u, 4294967295u, 0u, 0u, {4}}, // 703 PATCH_TONE_DSP_PARAMETER16
    {1, 1, 0u, 1u, 0u, 0u, {4}}, // 704 PATCH_TONE_ACOUSTIC_SIM_HAMMER_RESPONSE_ENABLE
    {1, 4, 0u, 3u, 1u, 0u, {4}}, // 705 PATCH_TONE_ACOUSTIC_SIM_HAMMER_RESPONSE_TABLE
    {1, 1, 0u, 1u, 0u, 0u, {4}}, // 706 PATCH_TONE_ACOUSTIC_SIM_HAMMER_TOUCH_TABLE
    {1, 1, 0u, 1u, 0u, 0u, {4}}, // 707 PATCH_TONE_ACOUSTIC_SIM_LID_SIMULATOR_ENABLE
    {1, 4, 0u, 9u, 0u, 0u, {4}}, // 708 PATCH_TONE_ACOUSTIC_SIM_LID_SIMULATOR_TABLE
    {1, 7, 0u, 127u, 100u, 0u, {4}}, // 709 PATCH_TONE_ACOUSTIC_SIM_LID_SIMULATOR_DEPTH
    {1, 2, 0u, 3u, 0u, 0u, {4}}, // 710 PATCH_TONE_ACOUSTIC_SIM_RESONATOR_NUMBER
    {1, 1, 0u, 1u, 0u, 0u, {4}}, // 711 PATCH_TONE_ACOUSTIC_SIM_DAMPER_RESO_ENABLE
    {1, 1, 0u, 1u, 0u, 0u, {4}}, // 712 PATCH_TONE_ACOUSTIC_SIM_STRING_RESO_ENABLE
    {1, 7, 0u, 127u, 100u, 0u, {4}}, // 713 PATCH_TONE_ACOUSTIC_SIM_DAMPER_RESO_DEPTH
    {1, 7, 0u, 127u, 100u, 0u, {4}}, // 714 PATCH_TONE_ACOUSTIC_SIM_STRING_RESO_DEPTH
    {1, 1, 0u, 1u, 1u, 0u, {4}}, // 715 PATCH_TONE_ACOUSTIC_SIM_DAMPER_RESO_NOISE_ENABLE
    {1, 7, 0u, 127u, 0u, 0u, {4}}, // 716 PATCH_TONE_ADDITIONAL_PORTAMENTO_TIME
    {1, 2, 0u, 2u, 0u, 0u, {4}}, // 717 PATCH_TONE_ADDITIONAL_PORTAMENTO_MODE
    {1, 1, 0u, 1u, 0u, 0u, {4}}, // 718 PATCH_TONE_ADDITIONAL_LEGATO_ONOFF
    {1, 1, 0u, 1u, 0u, 0u, {4}}, // 719 PATCH_TONE_ADDITIONAL_MONOMODE_ONOFF
    {1, 4, 0u, 15u, 2u, 0u, {4}}, // 720 PATCH_TONE_ADDITIONAL_DATA_VERSION
    {1, 4, 2u, 6u, 4u, 4u, {4}}, // 721 PATCH_TONE_ADDITIONAL_KEY_OCT_SHIFT
    {1, 8, 0u, 1u, 0u, 0u, {4}}, // 722 PATCH_TONE_ADDITIONAL_CHROMATIC
    {1, 7, 0u, 127u, 0u, 0u, {4}}, // 723 PATCH_TONE_ADDITIONAL_BANK_MSB
    {1, 7, 0u, 127u, 0u, 0u, {4}}, // 724 PATCH_TONE_ADDITIONAL_BANK_LSB
    {1, 7, 0u, 127u, 0u, 0u, {4}}, // 725 PATCH_TONE_ADDITIONAL_PROG_CHANGE
    {1, 32, 0u, 1u, 0u, 0u, {4}}, // 726 PATCH_TONE_ADDITIONAL_RESERVED_1
    {1, 32, 0u, 1u, 0u, 0u, {4}}, // 727 PATCH_TONE_ADDITIONAL_RESERVED_2
    {1, 32, 0u, 1u, 0u, 0u, {4}}, // 728 PATCH_TONE_ADDITIONAL_PITCH_BEND_MODE
    {1, 32, 0u, 16777215u, 0u, 0u, {4}}, // 729 PATCH_TONE_ADDITIONAL_XG_BANKPROG
    {1, 1, 0u, 1u, 1u, 0u, {2, 6}}, // 730 PATCH_LAYERTONE_OSC_ONOFF
    {1, 16, 0u, 65535u, 0u, 0u, {2, 6}}, // 731 PATCH_LAYERTONE_OSC_SPLIT_NUMBER
    {1, 16, 0u, 65535u, 0u, 0u, {2, 6}}, // 732 PATCH_LAYERTONE_OSC_SPLIT_UI_NUMBER
    {1, 1, 0u, 1u, 0u, 0u, {2, 6}}, // 733 PATCH_LAYERTONE_OSC_PRONOUNCIATION_KEYOFF
    {1, 7, 0u, 127u, 0u, 0u, {2, 6}}, // 734 PATCH_LAYERTONE_OSC_KEY_RANGE_LOW
    {1, 7, 0u, 127u, 127u, 0u, {2, 6}}, // 735 PATCH_LAYERTONE_OSC_KEY_RANGE_HIGH
    {1, 7, 0u, 127u, 0u, 0u, {2, 6}}, // 736 PATCH_LAYERTONE_OSC_VELOCITY_RANGE_LOW
    {1, 7, 0u, 127u, 127u, 0u, {2, 6}}, // 737 PATCH_LAYERTONE_OSC_VELOCITY_RANGE_HIGH
    {1, 1, 0u, 1u, 1u, 0u, {2, 6}}, // 738 PATCH_LAYERTONE_OSC_DSP
    {1, 7, 0u, 127u, 127u, 0u, {2, 6}}, // 739 PATCH_LAYERTONE_OSC_REVERB_SEND
    {1, 7, 0u, 127u, 127u, 0u, {2, 6}}, // 740 PATCH_LAYERTONE_OSC_CHORUS_SEND
    {1, 7, 0u, 127u, 127u, 0u, {2, 6}}, // 741 PATCH_LAYERTONE_OSC_DELAY_SEND
    {1, 8, 0u, 255u, 128u, 0u, {2, 6}}, // 742 PATCH_LAYERTONE_OSC_PITCH_LFO_LAYER_DEPTH
    {1, 8, 0u, 255u, 128u, 0u, {2, 6}}, // 743 PATCH_LAYERTONE_OSC_FILTER_LFO_LAYER_DEPTH
    {1, 8, 0u, 255u, 128u, 0u, {2, 6}}, // 744 PATCH_LAYERTONE_OSC_AMP_LFO_LAYER_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {2, 6}}, // 745 PATCH_LAYERTONE_OSC_PITCH_PITCH_KEYCENT_PITCH_KEY
    {1, 16, 0u, 65535u, 0u, 0u, {2, 6}}, // 746 PATCH_LAYERTONE_OSC_PITCH_PITCH_KEYCENT_PITCH_CENT
    {1, 3, 2u, 6u, 4u, 4u, {2, 6}}, // 747 PATCH_LAYERTONE_OSC_PITCH_OCTAVE_SHIFT
    {1, 8, 0u, 255u, 192u, 128u, {2, 6}}, // 748 PATCH_LAYERTONE_OSC_PITCH_KEY_FOLLOW
    {1, 7, 0u, 127u, 60u, 0u, {2, 6}}, // 749 PATCH_LAYERTONE_OSC_PITCH_KEY_FOLLOW_BASE
    {1, 15, 0u, 511u, 256u, 256u, {2, 6, 4}}, // 750 PATCH_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_LEVEL
    {1, 7, 0u, 127u, 0u, 0u, {2, 6, 4}}, // 751 PATCH_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_TIME
    {1, 5, 0u, 24u, 12u, 12u, {2, 6}}, // 752 PATCH_LAYERTONE_OSC_PITCH_SPLIT_SHIFT
    {1, 3, 0u, 4u, 0u, 0u, {2, 6}}, // 753 PATCH_LAYERTONE_OSC_FILTER_TYPE
    {1, 7, 0u, 127u, 127u, 0u, {2, 6}}, // 754 PATCH_LAYERTONE_OSC_FILTER_CUTOFF
    {1, 7, 0u, 127u, 0u, 0u, {2, 6}}, // 755 PATCH_LAYERTONE_OSC_FILTER_RESONANCE
    {1, 7, 0u, 127u, 127u, 64u, {2, 6}}, // 756 PATCH_LAYERTONE_OSC_FILTER_TOUCH_SENSITIVITY
    {1, 8, 0u, 255u, 128u, 128u, {2, 6}}, // 757 PATCH_LAYERTONE_OSC_FILTER_KEY_FOLLOW
    {1, 7, 0u, 127u, 60u, 0u, {2, 6}}, // 758 PATCH_LAYERTONE_OSC_FILTER_KEY_FOLLOW_BASE
    {1, 7, 0u, 127u, 127u, 0u, {2, 6}}, // 759 PATCH_LAYERTONE_OSC_FILTER_ENVELOPE_DEPTH
    {1, 7, 0u, 127u, 0u, 0u, {2, 6, 7}}, // 760 PATCH_LAYERTONE_OSC_FILTER_FILTER_ENVELOPE_LEVEL
    {1, 7, 0u, 127u, 0u, 0u, {2, 6, 7}}, // 761 PATCH_LAYERTONE_OSC_FILTER_FILTER_ENVELOPE_TIME
    {1, 7, 0u, 127u, 100u, 0u, {2, 6}}, // 762 PATCH_LAYERTONE_OSC_AMP_VOLUME
    {1, 7, 0u, 127u, 64u, 64u, {2, 6}}, // 763 PATCH_LAYERTONE_OSC_AMP_PAN
    {1, 7, 0u, 127u, 127u, 64u, {2, 6}}, // 764 PATCH_LAYERTONE_OSC_AMP_TOUCH_SENSITIVITY
    {1, 8, 0u, 255u, 128u, 128u, {2, 6}}, // 765 PATCH_LAYERTONE_OSC_AMP_KEY_FOLLOW
    {1, 7, 0u, 127u, 60u, 0u, {2, 6}}, // 766 PATCH_LAYERTONE_OSC_AMP_KEY_FOLLOW_BASE
    {1, 7, 0u, 127u, 0u, 0u, {2, 6, 7}}, // 767 PATCH_LAYERTONE_OSC_AMP_AMP_ENVELOPE_LEVEL
    {1, 7, 0u, 127u, 0u, 0u, {2, 6, 7}}, // 768 PATCH_LAYERTONE_OSC_AMP_AMP_ENVELOPE_TIME
    {1, 8, 0u, 255u, 128u, 128u, {2, 6}}, // 769 PATCH_LAYERTONE_OSC_ADDITIONAL_FILTER_HIGH_KEY_FOLLOW
    {1, 7, 0u, 127u, 60u, 0u, {2, 6}}, // 770 PATCH_LAYERTONE_OSC_ADDITIONAL_FILTER_HIGH_KEY_FOLLOW_BASE
    {1, 8, 0u, 255u, 128u, 128u, {2, 6}}, // 771 PATCH_LAYERTONE_OSC_ADDITIONAL_AMP_HIGH_KEY_FOLLOW
    {1, 7, 0u, 127u, 60u, 0u, {2, 6}}, // 772 PATCH_LAYERTONE_OSC_ADDITIONAL_AMP_HIGH_KEY_FOLLOW_BASE
    {1, 7, 0u, 127u, 64u, 64u, {2, 6}}, // 773 PATCH_LAYERTONE_OSC_ADDITIONAL_FILTER_ENV_DECAY_TIME_KEY_FOLLOW
    {1, 7, 0u, 127u, 64u, 64u, {2, 6}}, // 774 PATCH_LAYERTONE_OSC_ADDITIONAL_AMP_ENV_DECAY_TIME_KEY_FOLLOW
    {1, 7, 0u, 127u, 100u, 0u, {2}}, // 775 PATCH_LAYERTONE_VOLUME
    {1, 5, 0u, 31u, 0u, 0u, {2}}, // 776 PATCH_LAYERTONE_DETUNE_NUMBER
    {3, 1, 0u, 1u, 0u, 0u, {2}}, // 777 PATCH_LAYERTONE_PITCH_LOCK
    {1, 2, 0u, 2u, 0u, 0u, {2}}, // 778 PATCH_LAYERTONE_MODE
    {1, 4, 0u, 15u, 0u, 0u, {2}}, // 779 PATCH_LAYERTONE_LFO_VIB_WAVE
    {1, 7, 0u, 127u, 64u, 0u, {2}}, // 780 PATCH_LAYERTONE_LFO_VIB_RATE
    {1, 7, 0u, 127u, 0u, 0u, {2}}, // 781 PATCH_LAYERTONE_LFO_VIB_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {2}}, // 782 PATCH_LAYERTONE_LFO_VIB_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {2}}, // 783 PATCH_LAYERTONE_LFO_VIB_AUTO_DEPTH
    {1, 7, 0u, 127u, 72u, 0u, {2}}, // 784 PATCH_LAYERTONE_LFO_VIB_MOD_DEPTH
    {1, 7, 0u, 127u, 72u, 64u, {2}}, // 785 PATCH_LAYERTONE_LFO_VIB_AFTER_DEPTH
    {1, 4, 0u, 15u, 0u, 0u, {2}}, // 786 PATCH_LAYERTONE_LFO_LFO_WAVE
    {1, 7, 0u, 127u, 64u, 0u, {2}}, // 787 PATCH_LAYERTONE_LFO_LFO_RATE
    {1, 7, 0u, 127u, 0u, 0u, {2}}, // 788 PATCH_LAYERTONE_LFO_LFO_FIL_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {2}}, // 789 PATCH_LAYERTONE_LFO_LFO_FIL_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {2}}, // 790 PATCH_LAYERTONE_LFO_LFO_FIL_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 0u, {2}}, // 791 PATCH_LAYERTONE_LFO_LFO_FIL_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {2}}, // 792 PATCH_LAYERTONE_LFO_LFO_FIL_AFTER_DEPTH
    {1, 7, 0u, 127u, 0u, 0u, {2}}, // 793 PATCH_LAYERTONE_LFO_LFO_AMP_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {2}}, // 794 PATCH_LAYERTONE_LFO_LFO_AMP_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {2}}, // 795 PATCH_LAYERTONE_LFO_LFO_AMP_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 0u, {2}}, // 796 PATCH_LAYERTONE_LFO_LFO_AMP_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {2}}, // 797 PATCH_LAYERTONE_LFO_LFO_AMP_AFTER_DEPTH
    {1, 32, 0u, 1u, 0u, 0u, {2}}, // 798 PATCH_LAYERTONE_ADDITIONAL_RESERVED_0
    {1, 7, 0u, 127u, 0u, 0u, {128}}, // 799 PATCH_DRUM_INSTRUMENTS_ASSIGN_GROUP
    {1, 2, 0u, 2u, 0u, 0u, {128}}, // 800 PATCH_DRUM_INSTRUMENTS_LINE_SELECT
    {1, 1, 0u, 1u, 0u, 0u, {128}}, // 801 PATCH_DRUM_INSTRUMENTS_RX_NOTEOFF
    {1, 2, 0u, 3u, 0u, 0u, {128}}, // 802 PATCH_DRUM_INSTRUMENTS_DCO_NUMBER
    {1, 1, 0u, 1u, 0u, 0u, {128}}, // 803 PATCH_DRUM_INSTRUMENTS_MUTE
    {1, 16, 0u, 65535u, 0u, 0u, {128}}, // 804 PATCH_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 805 PATCH_DRUM_INSTRUMENTS_TVF_CUTOFF
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 806 PATCH_DRUM_INSTRUMENTS_TVF_RESONANCE
    {1, 7, 0u, 127u, 127u, 0u, {128}}, // 807 PATCH_DRUM_INSTRUMENTS_TVF_ENVELOPE_DEPTH
    {1, 7, 0u, 127u, 127u, 0u, {128}}, // 808 PATCH_DRUM_INSTRUMENTS_VOLUME
    {1, 7, 0u, 127u, 64u, 64u, {128}}, // 809 PATCH_DRUM_INSTRUMENTS_PAN
    {1, 7, 0u, 127u, 0u, 0u, {128}}, // 810 PATCH_DRUM_INSTRUMENTS_CHORUS_SEND
    {1, 7, 0u, 127u, 40u, 0u, {128}}, // 811 PATCH_DRUM_INSTRUMENTS_REVERB_SEND
    {1, 7, 0u, 127u, 0u, 0u, {128}}, // 812 PATCH_DRUM_INSTRUMENTS_DELAY_SEND
    {1, 1, 0u, 1u, 1u, 0u, {128}}, // 813 PATCH_DRUM_INSTRUMENTS_DSP
    {1, 14, 0u, 16383u, 0u, 0u, {128}}, // 814 PATCH_DRUM_INSTRUMENTS_SPLITS_UI_NUMBER
    {1, 8, 0u, 255u, 128u, 128u, {128, 3}}, // 815 PATCH_DRUM_INSTRUMENTS_PITCH_ENVELOPE_LEVEL
    {1, 10, 0u, 1023u, 512u, 512u, {128, 3}}, // 816 PATCH_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 817 PATCH_DRUM_INSTRUMENTS_TVF_ENVELOPE_INIT_LEVEL
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 818 PATCH_DRUM_INSTRUMENTS_TVF_ENVELOPE_ATTACK_TIME
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 819 PATCH_DRUM_INSTRUMENTS_TVF_ENVELOPE_ATTACK_LEVEL
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 820 PATCH_DRUM_INSTRUMENTS_TVF_ENVELOPE_DECAY_TIME
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 821 PATCH_DRUM_INSTRUMENTS_TVF_ENVELOPE_DECAY_LEVEL
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 822 PATCH_DRUM_INSTRUMENTS_TVA_ENVELOPE_INIT_LEVEL
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 823 PATCH_DRUM_INSTRUMENTS_TVA_ENVELOPE_ATTACK_TIME
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 824 PATCH_DRUM_INSTRUMENTS_TVA_ENVELOPE_ATTACK_LEVEL
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 825 PATCH_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_TIME
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 826 PATCH_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_LEVEL
    {1, 8, 0u, 1u, 0u, 0u, {128}}, // 827 PATCH_DRUM_INSTRUMENTS_ADDITIONAL_RESERVED_0
    {1, 14, 0u, 16383u, 0u, 0u, {128, 16}}, // 828 PATCH_DRUM_INSTRUMENTS_SPLITS_NUMBER
    {1, 7, 0u, 127u, 0u, 0u, {128, 16}}, // 829 PATCH_DRUM_INSTRUMENTS_SPLITS_VELOCITY_RANGE_LOW
    {1, 7, 0u, 127u, 127u, 0u, {128, 16}}, // 830 PATCH_DRUM_INSTRUMENTS_SPLITS_VELOCITY_RANGE_HIGH
    {1, 8, 0u, 255u, 128u, 0u, {128, 16}}, // 831 PATCH_DRUM_INSTRUMENTS_SPLITS_VOLUME
    {1, 7, 0u, 127u, 64u, 64u, {128, 16}}, // 832 PATCH_DRUM_INSTRUMENTS_SPLITS_PAN
    {1, 2, 0u, 3u, 3u, 0u, {128, 16}}, // 833 PATCH_DRUM_INSTRUMENTS_SPLITS_LFO_SELECT
    {1, 32, 0u, 1u, 0u, 0u, {}}, // 834 PATCH_DRUM_ADDITIONAL_RESERVED_0
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 835 PATCH_DRUM_LFO_VIB_WAVE
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 836 PATCH_DRUM_LFO_VIB_RATE
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 837 PATCH_DRUM_LFO_VIB_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 838 PATCH_DRUM_LFO_VIB_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 839 PATCH_DRUM_LFO_VIB_AUTO_DEPTH
    {1, 7, 0u, 127u, 72u, 0u, {}}, // 840 PATCH_DRUM_LFO_VIB_MOD_DEPTH
    {1, 7, 0u, 127u, 72u, 64u, {}}, // 841 PATCH_DRUM_LFO_VIB_AFTER_DEPTH
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 842 PATCH_DRUM_LFO_LFO_WAVE
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 843 PATCH_DRUM_LFO_LFO_RATE
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 844 PATCH_DRUM_LFO_LFO_FIL_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 845 PATCH_DRUM_LFO_LFO_FIL_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 846 PATCH_DRUM_LFO_LFO_FIL_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 847 PATCH_DRUM_LFO_LFO_FIL_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 848 PATCH_DRUM_LFO_LFO_FIL_AFTER_DEPTH
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 849 PATCH_DRUM_LFO_LFO_AMP_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 850 PATCH_DRUM_LFO_LFO_AMP_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 851 PATCH_DRUM_LFO_LFO_AMP_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 852 PATCH_DRUM_LFO_LFO_AMP_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 853 PATCH_DRUM_LFO_LFO_AMP_AFTER_DEPTH
};

const PsParameterAttrib PsAttrib_TONE[107] = {
    {16, 7, 0u, 127u, 32u, 0u, {}}, // 0 TONE_TONE_NAME
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 1 TONE_TONE_KEYON_TIMBRE_TYPE
    {1, 14, 0u, 16383u, 0u, 0u, {}}, // 2 TONE_TONE_KEYON_TIMBRE_NUM
    {1, 7, 0u, 127u, 127u, 64u, {}}, // 3 TONE_TONE_KEYON_PRONOUNCE_KFF_TOUCH_SENS
    {1, 7, 0u, 127u, 127u, 64u, {}}, // 4 TONE_TONE_KEYON_PRONOUNCE_TVF_TOUCH_SENS
    {1, 7, 0u, 127u, 127u, 64u, {}}, // 5 TONE_TONE_KEYON_PRONOUNCE_TVA_TOUCH_SENS
    {1, 8, 0u, 255u, 128u, 128u, {3}}, // 6 TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL
    {1, 10, 0u, 1023u, 512u, 512u, {3}}, // 7 TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 8 TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_CUTOFF
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 9 TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_GAIN
    {1, 8, 0u, 255u, 128u, 128u, {7}}, // 10 TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_ENV_LEVEL
    {1, 10, 0u, 1023u, 512u, 512u, {7}}, // 11 TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_ENV_RATE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 12 TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_CUTOFF
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 13 TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_RESONANCE
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 14 TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENVELOPE_DEPTH
    {1, 8, 0u, 255u, 128u, 128u, {7}}, // 15 TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_LEVEL
    {1, 10, 0u, 1023u, 512u, 512u, {7}}, // 16 TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_RATE
    {1, 8, 0u, 255u, 128u, 128u, {7}}, // 17 TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_LEVEL
    {1, 10, 0u, 1023u, 512u, 512u, {7}}, // 18 TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_RATE
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 19 TONE_TONE_KEYOFF_TIMBRE_TYPE
    {1, 14, 0u, 16383u, 0u, 0u, {}}, // 20 TONE_TONE_KEYOFF_TIMBRE_NUM
    {1, 7, 0u, 127u, 127u, 64u, {}}, // 21 TONE_TONE_KEYOFF_PRONOUNCE_KFF_TOUCH_SENS
    {1, 7, 0u, 127u, 127u, 64u, {}}, // 22 TONE_TONE_KEYOFF_PRONOUNCE_TVF_TOUCH_SENS
    {1, 7, 0u, 127u, 127u, 64u, {}}, // 23 TONE_TONE_KEYOFF_PRONOUNCE_TVA_TOUCH_SENS
    {1, 8, 0u, 255u, 128u, 128u, {3}}, // 24 TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL
    {1, 10, 0u, 1023u, 512u, 512u, {3}}, // 25 TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 26 TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_CUTOFF
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 27 TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_GAIN
    {1, 8, 0u, 255u, 128u, 128u, {7}}, // 28 TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_ENV_LEVEL
    {1, 10, 0u, 1023u, 512u, 512u, {7}}, // 29 TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_ENV_RATE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 30 TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_CUTOFF
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 31 TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_RESONANCE
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 32 TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_ENVELOPE_DEPTH
    {1, 8, 0u, 255u, 128u, 128u, {7}}, // 33 TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_ENV_LEVEL
    {1, 10, 0u, 1023u, 512u, 512u, {7}}, // 34 TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_ENV_RATE
    {1, 8, 0u, 255u, 128u, 128u, {7}}, // 35 TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVA_ENV_LEVEL
    {1, 10, 0u, 1023u, 512u, 512u, {7}}, // 36 TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVA_ENV_RATE
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 37 TONE_TONE_TRIGGER_PRONOUNCE
    {1, 2, 0u, 2u, 0u, 0u, {}}, // 38 TONE_TONE_KEYOFF_VELOCITY_SELECTOR
    {1, 3, 2u, 6u, 4u, 4u, {}}, // 39 TONE_TONE_OCT_SHIFT
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 40 TONE_TONE_LINE_SELECT
    {1, 7, 0u, 127u, 100u, 0u, {}}, // 41 TONE_TONE_LEVEL
    {1, 7, 0u, 127u, 2u, 0u, {}}, // 42 TONE_TONE_TVA_KEYOFF_TOUCH_TBL
    {1, 7, 0u, 127u, 127u, 64u, {}}, // 43 TONE_TONE_TVA_RATE_KEYOFF_DEPTH
    {1, 7, 0u, 127u, 2u, 0u, {}}, // 44 TONE_TONE_TVF_KEYOFF_TOUCH_TBL
    {1, 7, 0u, 127u, 127u, 64u, {}}, // 45 TONE_TONE_TVF_RATE_KEYOFF_DEPTH
    {1, 7, 0u, 127u, 2u, 0u, {}}, // 46 TONE_TONE_KFF_KEYOFF_TOUCH_TBL
    {1, 7, 0u, 127u, 127u, 64u, {}}, // 47 TONE_TONE_KFF_RATE_KEYOFF_DEPTH
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 48 TONE_TONE_SYS_FX_SEND_OVERRIDE
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 49 TONE_TONE_SYS_FX_SEND_CHO_SEND
    {1, 7, 0u, 127u, 40u, 0u, {}}, // 50 TONE_TONE_SYS_FX_SEND_REV_SEND
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 51 TONE_TONE_SYS_FX_SEND_DEL_SEND
    {1, 4, 0u, 15u, 15u, 0u, {}}, // 52 TONE_TONE_LFO_VIB_WAVE
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 53 TONE_TONE_LFO_VIB_RATE
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 54 TONE_TONE_LFO_VIB_AUTO_DELAY
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 55 TONE_TONE_LFO_VIB_AUTO_RISE
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 56 TONE_TONE_LFO_VIB_AUTO_DEPTH
    {1, 7, 0u, 127u, 72u, 64u, {}}, // 57 TONE_TONE_LFO_VIB_MOD_DEPTH
    {1, 7, 0u, 127u, 72u, 64u, {}}, // 58 TONE_TONE_LFO_VIB_AFTER_DEPTH
    {1, 4, 0u, 15u, 15u, 0u, {}}, // 59 TONE_TONE_LFO_LFO_WAVE
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 60 TONE_TONE_LFO_LFO_RATE
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 61 TONE_TONE_LFO_LFO_FIL_AUTO_DELAY
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 62 TONE_TONE_LFO_LFO_FIL_AUTO_RISE
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 63 TONE_TONE_LFO_LFO_FIL_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 64 TONE_TONE_LFO_LFO_FIL_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 65 TONE_TONE_LFO_LFO_FIL_AFTER_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 66 TONE_TONE_LFO_LFO_AMP_AUTO_DELAY
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 67 TONE_TONE_LFO_LFO_AMP_AUTO_RISE
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 68 TONE_TONE_LFO_LFO_AMP_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 69 TONE_TONE_LFO_LFO_AMP_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 70 TONE_TONE_LFO_LFO_AMP_AFTER_DEPTH
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 71 TONE_TONE_EXTTBL_NUM
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 72 TONE_TONE_EXTTBL_TYPE
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 73 TONE_TONE_STRETCH_TUNING
    {1, 1, 0u, 1u, 1u, 0u, {}}, // 74 TONE_TONE_CHANGED
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 75 TONE_TONE_DYNAMIC_PANNING
    {1, 1, 0u, 1u, 1u, 0u, {}}, // 76 TONE_TONE_DSPPAN
    {16, 7, 0u, 127u, 32u, 0u, {}}, // 77 TONE_TONE_DSP_NAME
    {1, 14, 0u, 16383u, 0u, 0u, {}}, // 78 TONE_TONE_DSP_ALGORITHM
    {32, 7, 0u, 127u, 64u, 0u, {}}, // 79 TONE_TONE_DSP_PARAMETER7
    {16, 32, 0u, 4294967295u, 0u, 0u, {}}, // 80 TONE_TONE_DSP_PARAMETER16
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 81 TONE_TONE_ACOUSTIC_SIM_HAMMER_RESPONSE_ENABLE
    {1, 4, 0u, 3u, 1u, 0u, {}}, // 82 TONE_TONE_ACOUSTIC_SIM_HAMMER_RESPONSE_TABLE
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 83 TONE_TONE_ACOUSTIC_SIM_HAMMER_TOUCH_TABLE
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 84 TONE_TONE_ACOUSTIC_SIM_LID_SIMULATOR_ENABLE
    {1, 4, 0u, 9u, 0u, 0u, {}}, // 85 TONE_TONE_ACOUSTIC_SIM_LID_SIMULATOR_TABLE
    {1, 7, 0u, 127u, 100u, 0u, {}}, // 86 TONE_TONE_ACOUSTIC_SIM_LID_SIMULATOR_DEPTH
    {1, 2, 0u, 3u, 0u, 0u, {}}, // 87 TONE_TONE_ACOUSTIC_SIM_RESONATOR_NUMBER
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 88 TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_ENABLE
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 89 TONE_TONE_ACOUSTIC_SIM_STRING_RESO_ENABLE
    {1, 7, 0u, 127u, 100u, 0u, {}}, // 90 TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_DEPTH
    {1, 7, 0u, 127u, 100u, 0u, {}}, // 91 TONE_TONE_ACOUSTIC_SIM_STRING_RESO_DEPTH
    {1, 1, 0u, 1u, 1u, 0u, {}}, // 92 TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_NOISE_ENABLE
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 93 TONE_TONE_ADDITIONAL_PORTAMENTO_TIME
    {1, 2, 0u, 2u, 0u, 0u, {}}, // 94 TONE_TONE_ADDITIONAL_PORTAMENTO_MODE
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 95 TONE_TONE_ADDITIONAL_LEGATO_ONOFF
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 96 TONE_TONE_ADDITIONAL_MONOMODE_ONOFF
    {1, 4, 0u, 15u, 2u, 0u, {}}, // 97 TONE_TONE_ADDITIONAL_DATA_VERSION
    {1, 4, 2u, 6u, 4u, 4u, {}}, // 98 TONE_TONE_ADDITIONAL_KEY_OCT_SHIFT
    {1, 8, 0u, 1u, 0u, 0u, {}}, // 99 TONE_TONE_ADDITIONAL_CHROMATIC
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 100 TONE_TONE_ADDITIONAL_BANK_MSB
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 101 TONE_TONE_ADDITIONAL_BANK_LSB
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 102 TONE_TONE_ADDITIONAL_PROG_CHANGE
    {1, 32, 0u, 1u, 0u, 0u, {}}, // 103 TONE_TONE_ADDITIONAL_RESERVED_1
    {1, 32, 0u, 1u, 0u, 0u, {}}, // 104 TONE_TONE_ADDITIONAL_RESERVED_2
    {1, 32, 0u, 1u, 0u, 0u, {}}, // 105 TONE_TONE_ADDITIONAL_PITCH_BEND_MODE
    {1, 32, 0u, 16777215u, 0u, 0u, {}}, // 106 TONE_TONE_ADDITIONAL_XG_BANKPROG
};

const PsParameterAttrib PsAttrib_PIANO[30] = {
    {1, 1, 0u, 1u, 0u, 0u, {2}}, // 0 PIANO_PIANO_LAYER_ENABLE
    {1, 7, 0u, 15u, 0u, 0u, {2}}, // 1 PIANO_PIANO_LAYER_TUNE_TBL
    {1, 7, 0u, 127u, 64u, 64u, {2}}, // 2 PIANO_PIANO_LAYER_PITCH_KEYCENT_PITCH_KEY
    {1, 16, 0u, 65535u, 0u, 0u, {2}}, // 3 PIANO_PIANO_LAYER_PITCH_KEYCENT_PITCH_CENT
    {1, 8, 0u, 255u, 128u, 0u, {2}}, // 4 PIANO_PIANO_LAYER_VOLUME
    {1, 7, 0u, 127u, 64u, 0u, {2}}, // 5 PIANO_PIANO_LAYER_PAN
    {1, 7, 0u, 127u, 2u, 0u, {2}}, // 6 PIANO_PIANO_LAYER_PAN_KEYSCALING_TBL
    {1, 7, 0u, 127u, 127u, 0u, {2, 128, 4}}, // 7 PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_RANGE_TOP
    {1, 1, 0u, 1u, 0u, 0u, {2, 128, 4}}, // 8 PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_DAMPER_DISABLE
    {1, 14, 0u, 16383u, 0u, 0u, {2, 128, 4}}, // 9 PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_NUMBER
    {1, 8, 0u, 255u, 128u, 0u, {2, 128, 4}}, // 10 PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_LEVEL
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 11 PIANO_LFO_VIB_WAVE
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 12 PIANO_LFO_VIB_RATE
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 13 PIANO_LFO_VIB_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 14 PIANO_LFO_VIB_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 15 PIANO_LFO_VIB_AUTO_DEPTH
    {1, 7, 0u, 127u, 72u, 0u, {}}, // 16 PIANO_LFO_VIB_MOD_DEPTH
    {1, 7, 0u, 127u, 72u, 64u, {}}, // 17 PIANO_LFO_VIB_AFTER_DEPTH
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 18 PIANO_LFO_LFO_WAVE
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 19 PIANO_LFO_LFO_RATE
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 20 PIANO_LFO_LFO_FIL_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 21 PIANO_LFO_LFO_FIL_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 22 PIANO_LFO_LFO_FIL_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 23 PIANO_LFO_LFO_FIL_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 24 PIANO_LFO_LFO_FIL_AFTER_DEPTH
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 25 PIANO_LFO_LFO_AMP_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 26 PIANO_LFO_LFO_AMP_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 27 PIANO_LFO_LFO_AMP_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 28 PIANO_LFO_LFO_AMP_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 29 PIANO_LFO_LFO_AMP_AFTER_DEPTH
};

const PsParameterAttrib PsAttrib_MELODY[28] = {
    {1, 8, 0u, 255u, 128u, 0u, {}}, // 0 MELODY_VOLUME
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 1 MELODY_DCO_NUMBER
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 2 MELODY_REDAMPER_ENABLE
    {1, 7, 0u, 127u, 2u, 0u, {}}, // 3 MELODY_PAN_KEYSCALING_TBL
    {1, 14, 0u, 16383u, 0u, 0u, {8}}, // 4 MELODY_MELODY_SPLITS_NUMBER
    {1, 7, 0u, 127u, 0u, 0u, {8}}, // 5 MELODY_MELODY_SPLITS_VELOCITY_RANGE_LOW
    {1, 7, 0u, 127u, 127u, 0u, {8}}, // 6 MELODY_MELODY_SPLITS_VELOCITY_RANGE_HIGH
    {1, 7, 0u, 127u, 0u, 0u, {8}}, // 7 MELODY_MELODY_SPLITS_KEY_RANGE_LOW
    {1, 7, 0u, 127u, 127u, 0u, {8}}, // 8 MELODY_MELODY_SPLITS_KEY_RANGE_HIGH
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 9 MELODY_LFO_VIB_WAVE
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 10 MELODY_LFO_VIB_RATE
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 11 MELODY_LFO_VIB_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 12 MELODY_LFO_VIB_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 13 MELODY_LFO_VIB_AUTO_DEPTH
    {1, 7, 0u, 127u, 72u, 0u, {}}, // 14 MELODY_LFO_VIB_MOD_DEPTH
    {1, 7, 0u, 127u, 72u, 64u, {}}, // 15 MELODY_LFO_VIB_AFTER_DEPTH
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 16 MELODY_LFO_LFO_WAVE
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 17 MELODY_LFO_LFO_RATE
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 18 MELODY_LFO_LFO_FIL_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 19 MELODY_LFO_LFO_FIL_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 20 MELODY_LFO_LFO_FIL_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 21 MELODY_LFO_LFO_FIL_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 22 MELODY_LFO_LFO_FIL_AFTER_DEPTH
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 23 MELODY_LFO_LFO_AMP_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 24 MELODY_LFO_LFO_AMP_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 25 MELODY_LFO_LFO_AMP_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 26 MELODY_LFO_LFO_AMP_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 27 MELODY_LFO_LFO_AMP_AFTER_DEPTH
};

const PsParameterAttrib PsAttrib_DRUM[55] = {
    {1, 7, 0u, 127u, 0u, 0u, {128}}, // 0 DRUM_DRUM_INSTRUMENTS_ASSIGN_GROUP
    {1, 2, 0u, 2u, 0u, 0u, {128}}, // 1 DRUM_DRUM_INSTRUMENTS_LINE_SELECT
    {1, 1, 0u, 1u, 0u, 0u, {128}}, // 2 DRUM_DRUM_INSTRUMENTS_RX_NOTEOFF
    {1, 2, 0u, 3u, 0u, 0u, {128}}, // 3 DRUM_DRUM_INSTRUMENTS_DCO_NUMBER
    {1, 1, 0u, 1u, 0u, 0u, {128}}, // 4 DRUM_DRUM_INSTRUMENTS_MUTE
    {1, 16, 0u, 65535u, 0u, 0u, {128}}, // 5 DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 6 DRUM_DRUM_INSTRUMENTS_TVF_CUTOFF
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 7 DRUM_DRUM_INSTRUMENTS_TVF_RESONANCE
    {1, 7, 0u, 127u, 127u, 0u, {128}}, // 8 DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_DEPTH
    {1, 7, 0u, 127u, 127u, 0u, {128}}, // 9 DRUM_DRUM_INSTRUMENTS_VOLUME
    {1, 7, 0u, 127u, 64u, 64u, {128}}, // 10 DRUM_DRUM_INSTRUMENTS_PAN
    {1, 7, 0u, 127u, 0u, 0u, {128}}, // 11 DRUM_DRUM_INSTRUMENTS_CHORUS_SEND
    {1, 7, 0u, 127u, 40u, 0u, {128}}, // 12 DRUM_DRUM_INSTRUMENTS_REVERB_SEND
    {1, 7, 0u, 127u, 0u, 0u, {128}}, // 13 DRUM_DRUM_INSTRUMENTS_DELAY_SEND
    {1, 1, 0u, 1u, 1u, 0u, {128}}, // 14 DRUM_DRUM_INSTRUMENTS_DSP
    {1, 14, 0u, 16383u, 0u, 0u, {128}}, // 15 DRUM_DRUM_INSTRUMENTS_SPLITS_UI_NUMBER
    {1, 8, 0u, 255u, 128u, 128u, {128, 3}}, // 16 DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_LEVEL
    {1, 10, 0u, 1023u, 512u, 512u, {128, 3}}, // 17 DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 18 DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_INIT_LEVEL
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 19 DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_ATTACK_TIME
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 20 DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_ATTACK_LEVEL
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 21 DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_DECAY_TIME
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 22 DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_DECAY_LEVEL
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 23 DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_INIT_LEVEL
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 24 DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_ATTACK_TIME
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 25 DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_ATTACK_LEVEL
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 26 DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_TIME
    {1, 8, 0u, 255u, 128u, 128u, {128}}, // 27 DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_LEVEL
    {1, 8, 0u, 1u, 0u, 0u, {128}}, // 28 DRUM_DRUM_INSTRUMENTS_ADDITIONAL_RESERVED_0
    {1, 14, 0u, 16383u, 0u, 0u, {128, 16}}, // 29 DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER
    {1, 7, 0u, 127u, 0u, 0u, {128, 16}}, // 30 DRUM_DRUM_INSTRUMENTS_SPLITS_VELOCITY_RANGE_LOW
    {1, 7, 0u, 127u, 127u, 0u, {128, 16}}, // 31 DRUM_DRUM_INSTRUMENTS_SPLITS_VELOCITY_RANGE_HIGH
    {1, 8, 0u, 255u, 128u, 0u, {128, 16}}, // 32 DRUM_DRUM_INSTRUMENTS_SPLITS_VOLUME
    {1, 7, 0u, 127u, 64u, 64u, {128, 16}}, // 33 DRUM_DRUM_INSTRUMENTS_SPLITS_PAN
    {1, 2, 0u, 3u, 3u, 0u, {128, 16}}, // 34 DRUM_DRUM_INSTRUMENTS_SPLITS_LFO_SELECT
    {1, 32, 0u, 1u, 0u, 0u, {}}, // 35 DRUM_DRUM_ADDITIONAL_RESERVED_0
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 36 DRUM_DRUM_LFO_VIB_WAVE
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 37 DRUM_DRUM_LFO_VIB_RATE
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 38 DRUM_DRUM_LFO_VIB_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 39 DRUM_DRUM_LFO_VIB_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 40 DRUM_DRUM_LFO_VIB_AUTO_DEPTH
    {1, 7, 0u, 127u, 72u, 0u, {}}, // 41 DRUM_DRUM_LFO_VIB_MOD_DEPTH
    {1, 7, 0u, 127u, 72u, 64u, {}}, // 42 DRUM_DRUM_LFO_VIB_AFTER_DEPTH
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 43 DRUM_DRUM_LFO_LFO_WAVE
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 44 DRUM_DRUM_LFO_LFO_RATE
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 45 DRUM_DRUM_LFO_LFO_FIL_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 46 DRUM_DRUM_LFO_LFO_FIL_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 47 DRUM_DRUM_LFO_LFO_FIL_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 48 DRUM_DRUM_LFO_LFO_FIL_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 49 DRUM_DRUM_LFO_LFO_FIL_AFTER_DEPTH
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 50 DRUM_DRUM_LFO_LFO_AMP_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 51 DRUM_DRUM_LFO_LFO_AMP_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 52 DRUM_DRUM_LFO_LFO_AMP_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 53 DRUM_DRUM_LFO_LFO_AMP_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 54 DRUM_DRUM_LFO_LFO_AMP_AFTER_DEPTH
};

const PsParameterAttrib PsAttrib_LMPIANO[34] = {
    {1, 7, 0u, 15u, 0u, 0u, {}}, // 0 LMPIANO_TUNE_TBL1
    {1, 7, 0u, 15u, 0u, 0u, {}}, // 1 LMPIANO_TUNE_TBL2
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 2 LMPIANO_PITCH_KEYCENT_PITCH_KEY
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 3 LMPIANO_PITCH_KEYCENT_PITCH_CENT
    {1, 1, 0u, 1u, 0u, 0u, {2}}, // 4 LMPIANO_PIANO_CHANNEL_ENABLE
    {1, 1, 0u, 1u, 0u, 0u, {2}}, // 5 LMPIANO_PIANO_CHANNEL_DAMPER_DISABLE
    {1, 8, 0u, 255u, 128u, 0u, {2}}, // 6 LMPIANO_PIANO_CHANNEL_VOLUME
    {1, 7, 0u, 127u, 64u, 0u, {2}}, // 7 LMPIANO_PIANO_CHANNEL_PAN
    {1, 7, 0u, 127u, 2u, 0u, {2}}, // 8 LMPIANO_PIANO_CHANNEL_PAN_KEYSCALING_TBL
    {1, 7, 0u, 127u, 127u, 0u, {2, 128, 8}}, // 9 LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_VELOCITY_RANGE_LOW
    {1, 7, 0u, 127u, 127u, 0u, {2, 128, 8}}, // 10 LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_VELOCITY_RANGE_HIGH
    {1, 14, 0u, 16383u, 0u, 0u, {2, 128, 8}}, // 11 LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_NUMBER
    {1, 8, 0u, 255u, 128u, 0u, {2, 128, 8}}, // 12 LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_MAX_LEVEL
    {1, 8, 0u, 255u, 128u, 0u, {2, 128, 8}}, // 13 LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_LEVEL_DEPTH
    {1, 7, 0u, 127u, 8u, 0u, {2, 128, 8}}, // 14 LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_LEVEL_CURVE_TBL
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 15 LMPIANO_LFO_VIB_WAVE
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 16 LMPIANO_LFO_VIB_RATE
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 17 LMPIANO_LFO_VIB_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 18 LMPIANO_LFO_VIB_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 19 LMPIANO_LFO_VIB_AUTO_DEPTH
    {1, 7, 0u, 127u, 72u, 0u, {}}, // 20 LMPIANO_LFO_VIB_MOD_DEPTH
    {1, 7, 0u, 127u, 72u, 64u, {}}, // 21 LMPIANO_LFO_VIB_AFTER_DEPTH
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 22 LMPIANO_LFO_LFO_WAVE
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 23 LMPIANO_LFO_LFO_RATE
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 24 LMPIANO_LFO_LFO_FIL_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 25 LMPIANO_LFO_LFO_FIL_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 26 LMPIANO_LFO_LFO_FIL_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 27 LMPIANO_LFO_LFO_FIL_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 28 LMPIANO_LFO_LFO_FIL_AFTER_DEPTH
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 29 LMPIANO_LFO_LFO_AMP_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 30 LMPIANO_LFO_LFO_AMP_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 31 LMPIANO_LFO_LFO_AMP_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 32 LMPIANO_LFO_LFO_AMP_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 33 LMPIANO_LFO_LFO_AMP_AFTER_DEPTH
};

const PsParameterAttrib PsAttrib_LMMELODY[33] = {
    {1, 8, 0u, 255u, 128u, 0u, {}}, // 0 LMMELODY_VOLUME
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 1 LMMELODY_DCO_NUMBER
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 2 LMMELODY_REDAMPER_ENABLE
    {1, 7, 0u, 127u, 2u, 0u, {}}, // 3 LMMELODY_PAN_KEYSCALING_TBL
    {1, 14, 0u, 16383u, 0u, 0u, {8, 4}}, // 4 LMMELODY_MELODY_SPLITS_VELO_SPLITS_NUMBER
    {1, 7, 0u, 127u, 0u, 0u, {8, 4}}, // 5 LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELOCITY_RANGE_LOW
    {1, 7, 0u, 127u, 127u, 0u, {8, 4}}, // 6 LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELOCITY_RANGE_HIGH
    {1, 8, 0u, 255u, 128u, 0u, {8, 4}}, // 7 LMMELODY_MELODY_SPLITS_VELO_SPLITS_MAX_LEVEL
    {1, 8, 0u, 255u, 128u, 0u, {8, 4}}, // 8 LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELO_LEVEL_DEPTH
    {1, 7, 0u, 127u, 8u, 0u, {8, 4}}, // 9 LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELO_LEVEL_CURVE_TBL
    {1, 8, 0u, 255u, 128u, 0u, {8, 4}}, // 10 LMMELODY_MELODY_SPLITS_VELO_SPLITS_CONT_LEVEL_DEPTH
    {1, 7, 0u, 127u, 8u, 0u, {8, 4}}, // 11 LMMELODY_MELODY_SPLITS_VELO_SPLITS_CONT_LEVEL_CURVE_TBL
    {1, 7, 0u, 127u, 0u, 0u, {8}}, // 12 LMMELODY_MELODY_SPLITS_KEY_RANGE_LOW
    {1, 7, 0u, 127u, 127u, 0u, {8}}, // 13 LMMELODY_MELODY_SPLITS_KEY_RANGE_HIGH
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 14 LMMELODY_LFO_VIB_WAVE
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 15 LMMELODY_LFO_VIB_RATE
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 16 LMMELODY_LFO_VIB_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 17 LMMELODY_LFO_VIB_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 18 LMMELODY_LFO_VIB_AUTO_DEPTH
    {1, 7, 0u, 127u, 72u, 0u, {}}, // 19 LMMELODY_LFO_VIB_MOD_DEPTH
    {1, 7, 0u, 127u, 72u, 64u, {}}, // 20 LMMELODY_LFO_VIB_AFTER_DEPTH
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 21 LMMELODY_LFO_LFO_WAVE
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 22 LMMELODY_LFO_LFO_RATE
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 23 LMMELODY_LFO_LFO_FIL_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 24 LMMELODY_LFO_LFO_FIL_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 25 LMMELODY_LFO_LFO_FIL_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 26 LMMELODY_LFO_LFO_FIL_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 27 LMMELODY_LFO_LFO_FIL_AFTER_DEPTH
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 28 LMMELODY_LFO_LFO_AMP_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 29 LMMELODY_LFO_LFO_AMP_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 30 LMMELODY_LFO_LFO_AMP_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 31 LMMELODY_LFO_LFO_AMP_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 32 LMMELODY_LFO_LFO_AMP_AFTER_DEPTH
};

const PsParameterAttrib PsAttrib_LAYERTONE[69] = {
    {1, 1, 0u, 1u, 1u, 0u, {6}}, // 0 LAYERTONE_LAYERTONE_OSC_ONOFF
    {1, 16, 0u, 65535u, 0u, 0u, {6}}, // 1 LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER
    {1, 16, 0u, 65535u, 0u, 0u, {6}}, // 2 LAYERTONE_LAYERTONE_OSC_SPLIT_UI_NUMBER
    {1, 1, 0u, 1u, 0u, 0u, {6}}, // 3 LAYERTONE_LAYERTONE_OSC_PRONOUNCIATION_KEYOFF
    {1, 7, 0u, 127u, 0u, 0u, {6}}, // 4 LAYERTONE_LAYERTONE_OSC_KEY_RANGE_LOW
    {1, 7, 0u, 127u, 127u, 0u, {6}}, // 5 LAYERTONE_LAYERTONE_OSC_KEY_RANGE_HIGH
    {1, 7, 0u, 127u, 0u, 0u, {6}}, // 6 LAYERTONE_LAYERTONE_OSC_VELOCITY_RANGE_LOW
    {1, 7, 0u, 127u, 127u, 0u, {6}}, // 7 LAYERTONE_LAYERTONE_OSC_VELOCITY_RANGE_HIGH
    {1, 1, 0u, 1u, 1u, 0u, {6}}, // 8 LAYERTONE_LAYERTONE_OSC_DSP
    {1, 7, 0u, 127u, 127u, 0u, {6}}, // 9 LAYERTONE_LAYERTONE_OSC_REVERB_SEND
    {1, 7, 0u, 127u, 127u, 0u, {6}}, // 10 LAYERTONE_LAYERTONE_OSC_CHORUS_SEND
    {1, 7, 0u, 127u, 127u, 0u, {6}}, // 11 LAYERTONE_LAYERTONE_OSC_DELAY_SEND
    {1, 8, 0u, 255u, 128u, 0u, {6}}, // 12 LAYERTONE_LAYERTONE_OSC_PITCH_LFO_LAYER_DEPTH
    {1, 8, 0u, 255u, 128u, 0u, {6}}, // 13 LAYERTONE_LAYERTONE_OSC_FILTER_LFO_LAYER_DEPTH
    {1, 8, 0u, 255u, 128u, 0u, {6}}, // 14 LAYERTONE_LAYERTONE_OSC_AMP_LFO_LAYER_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {6}}, // 15 LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_KEYCENT_PITCH_KEY
    {1, 16, 0u, 65535u, 0u, 0u, {6}}, // 16 LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_KEYCENT_PITCH_CENT
    {1, 3, 2u, 6u, 4u, 4u, {6}}, // 17 LAYERTONE_LAYERTONE_OSC_PITCH_OCTAVE_SHIFT
    {1, 8, 0u, 255u, 192u, 128u, {6}}, // 18 LAYERTONE_LAYERTONE_OSC_PITCH_KEY_FOLLOW
    {1, 7, 0u, 127u, 60u, 0u, {6}}, // 19 LAYERTONE_LAYERTONE_OSC_PITCH_KEY_FOLLOW_BASE
    {1, 15, 0u, 511u, 256u, 256u, {6, 4}}, // 20 LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_LEVEL
    {1, 7, 0u, 127u, 0u, 0u, {6, 4}}, // 21 LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_TIME
    {1, 5, 0u, 24u, 12u, 12u, {6}}, // 22 LAYERTONE_LAYERTONE_OSC_PITCH_SPLIT_SHIFT
    {1, 3, 0u, 4u, 0u, 0u, {6}}, // 23 LAYERTONE_LAYERTONE_OSC_FILTER_TYPE
    {1, 7, 0u, 127u, 127u, 0u, {6}}, // 24 LAYERTONE_LAYERTONE_OSC_FILTER_CUTOFF
    {1, 7, 0u, 127u, 0u, 0u, {6}}, // 25 LAYERTONE_LAYERTONE_OSC_FILTER_RESONANCE
    {1, 7, 0u, 127u, 127u, 64u, {6}}, // 26 LAYERTONE_LAYERTONE_OSC_FILTER_TOUCH_SENSITIVITY
    {1, 8, 0u, 255u, 128u, 128u, {6}}, // 27 LAYERTONE_LAYERTONE_OSC_FILTER_KEY_FOLLOW
    {1, 7, 0u, 127u, 60u, 0u, {6}}, // 28 LAYERTONE_LAYERTONE_OSC_FILTER_KEY_FOLLOW_BASE
    {1, 7, 0u, 127u, 127u, 0u, {6}}, // 29 LAYERTONE_LAYERTONE_OSC_FILTER_ENVELOPE_DEPTH
    {1, 7, 0u, 127u, 0u, 0u, {6, 7}}, // 30 LAYERTONE_LAYERTONE_OSC_FILTER_FILTER_ENVELOPE_LEVEL
    {1, 7, 0u, 127u, 0u, 0u, {6, 7}}, // 31 LAYERTONE_LAYERTONE_OSC_FILTER_FILTER_ENVELOPE_TIME
    {1, 7, 0u, 127u, 100u, 0u, {6}}, // 32 LAYERTONE_LAYERTONE_OSC_AMP_VOLUME
    {1, 7, 0u, 127u, 64u, 64u, {6}}, // 33 LAYERTONE_LAYERTONE_OSC_AMP_PAN
    {1, 7, 0u, 127u, 127u, 64u, {6}}, // 34 LAYERTONE_LAYERTONE_OSC_AMP_TOUCH_SENSITIVITY
    {1, 8, 0u, 255u, 128u, 128u, {6}}, // 35 LAYERTONE_LAYERTONE_OSC_AMP_KEY_FOLLOW
    {1, 7, 0u, 127u, 60u, 0u, {6}}, // 36 LAYERTONE_LAYERTONE_OSC_AMP_KEY_FOLLOW_BASE
    {1, 7, 0u, 127u, 0u, 0u, {6, 7}}, // 37 LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_LEVEL
    {1, 7, 0u, 127u, 0u, 0u, {6, 7}}, // 38 LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_TIME
    {1, 8, 0u, 255u, 128u, 128u, {6}}, // 39 LAYERTONE_LAYERTONE_OSC_ADDITIONAL_FILTER_HIGH_KEY_FOLLOW
    {1, 7, 0u, 127u, 60u, 0u, {6}}, // 40 LAYERTONE_LAYERTONE_OSC_ADDITIONAL_FILTER_HIGH_KEY_FOLLOW_BASE
    {1, 8, 0u, 255u, 128u, 128u, {6}}, // 41 LAYERTONE_LAYERTONE_OSC_ADDITIONAL_AMP_HIGH_KEY_FOLLOW
    {1, 7, 0u, 127u, 60u, 0u, {6}}, // 42 LAYERTONE_LAYERTONE_OSC_ADDITIONAL_AMP_HIGH_KEY_FOLLOW_BASE
    {1, 7, 0u, 127u, 64u, 64u, {6}}, // 43 LAYERTONE_LAYERTONE_OSC_ADDITIONAL_FILTER_ENV_DECAY_TIME_KEY_FOLLOW
    {1, 7, 0u, 127u, 64u, 64u, {6}}, // 44 LAYERTONE_LAYERTONE_OSC_ADDITIONAL_AMP_ENV_DECAY_TIME_KEY_FOLLOW
    {1, 7, 0u, 127u, 100u, 0u, {}}, // 45 LAYERTONE_LAYERTONE_VOLUME
    {1, 5, 0u, 31u, 0u, 0u, {}}, // 46 LAYERTONE_LAYERTONE_DETUNE_NUMBER
    {3, 1, 0u, 1u, 0u, 0u, {}}, // 47 LAYERTONE_LAYERTONE_PITCH_LOCK
    {1, 2, 0u, 2u, 0u, 0u, {}}, // 48 LAYERTONE_LAYERTONE_MODE
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 49 LAYERTONE_LAYERTONE_LFO_VIB_WAVE
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 50 LAYERTONE_LAYERTONE_LFO_VIB_RATE
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 51 LAYERTONE_LAYERTONE_LFO_VIB_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 52 LAYERTONE_LAYERTONE_LFO_VIB_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 53 LAYERTONE_LAYERTONE_LFO_VIB_AUTO_DEPTH
    {1, 7, 0u, 127u, 72u, 0u, {}}, // 54 LAYERTONE_LAYERTONE_LFO_VIB_MOD_DEPTH
    {1, 7, 0u, 127u, 72u, 64u, {}}, // 55 LAYERTONE_LAYERTONE_LFO_VIB_AFTER_DEPTH
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 56 LAYERTONE_LAYERTONE_LFO_LFO_WAVE
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 57 LAYERTONE_LAYERTONE_LFO_LFO_RATE
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 58 LAYERTONE_LAYERTONE_LFO_LFO_FIL_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 59 LAYERTONE_LAYERTONE_LFO_LFO_FIL_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 60 LAYERTONE_LAYERTONE_LFO_LFO_FIL_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 61 LAYERTONE_LAYERTONE_LFO_LFO_FIL_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 62 LAYERTONE_LAYERTONE_LFO_LFO_FIL_AFTER_DEPTH
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 63 LAYERTONE_LAYERTONE_LFO_LFO_AMP_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 64 LAYERTONE_LAYERTONE_LFO_LFO_AMP_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 65 LAYERTONE_LAYERTONE_LFO_LFO_AMP_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 66 LAYERTONE_LAYERTONE_LFO_LFO_AMP_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 67 LAYERTONE_LAYERTONE_LFO_LFO_AMP_AFTER_DEPTH
    {1, 32, 0u, 1u, 0u, 0u, {}}, // 68 LAYERTONE_LAYERTONE_ADDITIONAL_RESERVED_0
};

const PsParameterAttrib PsAttrib_VERSATILE[33] = {
    {1, 8, 0u, 255u, 128u, 0u, {}}, // 0 VERSATILE_VOLUME
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 1 VERSATILE_DCO_NUMBER
    {1, 14, 0u, 16383u, 0u, 0u, {24}}, // 2 VERSATILE_VERSATILE_SPLITS_NUMBER
    {1, 7, 0u, 127u, 0u, 0u, {24}}, // 3 VERSATILE_VERSATILE_SPLITS_VELOCITY_RANGE_LOW
    {1, 7, 0u, 127u, 127u, 0u, {24}}, // 4 VERSATILE_VERSATILE_SPLITS_VELOCITY_RANGE_HIGH
    {1, 7, 0u, 127u, 0u, 0u, {24}}, // 5 VERSATILE_VERSATILE_SPLITS_KEY_RANGE_LOW
    {1, 7, 0u, 127u, 127u, 0u, {24}}, // 6 VERSATILE_VERSATILE_SPLITS_KEY_RANGE_HIGH
    {1, 7, 0u, 127u, 2u, 0u, {24}}, // 7 VERSATILE_VERSATILE_SPLITS_PAN_KEYSCALING_TBL
    {1, 1, 0u, 1u, 0u, 0u, {24}}, // 8 VERSATILE_VERSATILE_SPLITS_CHROMATIC
    {1, 1, 0u, 1u, 0u, 0u, {24}}, // 9 VERSATILE_VERSATILE_SPLITS_REDAMPER_ENABLE
    {1, 1, 0u, 1u, 1u, 0u, {24}}, // 10 VERSATILE_VERSATILE_SPLITS_MULTI_ASSIGN
    {1, 1, 0u, 1u, 1u, 0u, {24}}, // 11 VERSATILE_VERSATILE_SPLITS_WHEEL_ENABLE
    {1, 1, 0u, 1u, 1u, 0u, {24}}, // 12 VERSATILE_VERSATILE_SPLITS_BENDER_ENABLE
    {1, 2, 0u, 3u, 3u, 0u, {24}}, // 13 VERSATILE_VERSATILE_SPLITS_LFO_SELECT
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 14 VERSATILE_LFO_VIB_WAVE
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 15 VERSATILE_LFO_VIB_RATE
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 16 VERSATILE_LFO_VIB_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 17 VERSATILE_LFO_VIB_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 18 VERSATILE_LFO_VIB_AUTO_DEPTH
    {1, 7, 0u, 127u, 72u, 0u, {}}, // 19 VERSATILE_LFO_VIB_MOD_DEPTH
    {1, 7, 0u, 127u, 72u, 64u, {}}, // 20 VERSATILE_LFO_VIB_AFTER_DEPTH
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 21 VERSATILE_LFO_LFO_WAVE
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 22 VERSATILE_LFO_LFO_RATE
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 23 VERSATILE_LFO_LFO_FIL_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 24 VERSATILE_LFO_LFO_FIL_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 25 VERSATILE_LFO_LFO_FIL_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 26 VERSATILE_LFO_LFO_FIL_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 27 VERSATILE_LFO_LFO_FIL_AFTER_DEPTH
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 28 VERSATILE_LFO_LFO_AMP_AUTO_DELAY
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 29 VERSATILE_LFO_LFO_AMP_AUTO_RISE
    {1, 8, 0u, 255u, 128u, 128u, {}}, // 30 VERSATILE_LFO_LFO_AMP_AUTO_DEPTH
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 31 VERSATILE_LFO_LFO_AMP_MOD_DEPTH
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 32 VERSATILE_LFO_LFO_AMP_AFTER_DEPTH
};

const PsParameterAttrib PsAttrib_DRAWBAR[12] = {
    {1, 4, 0u, 8u, 0u, 0u, {9}}, // 0 DRAWBAR_BAR_POSITION
    {1, 2, 0u, 3u, 0u, 0u, {}}, // 1 DRAWBAR_PERCUSSION
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 2 DRAWBAR_PERCUSSION_DECAY_TIME
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 3 DRAWBAR_PERCUSSION_LEVEL
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 4 DRAWBAR_KEYON_CLICK
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 5 DRAWBAR_KEYOFF_CLICK
    {1, 3, 0u, 7u, 0u, 0u, {}}, // 6 DRAWBAR_TYPE
    {1, 4, 0u, 15u, 7u, 0u, {}}, // 7 DRAWBAR_RUNNING_NOISE_LEVEL
    {1, 4, 0u, 15u, 7u, 0u, {}}, // 8 DRAWBAR_ADDITIONAL_DRAWBAR_NOISE_LEVEL
    {1, 4, 0u, 15u, 7u, 0u, {}}, // 9 DRAWBAR_ADDITIONAL_LEAKAGE_LEVEL
    {1, 4, 0u, 15u, 7u, 0u, {}}, // 10 DRAWBAR_ADDITIONAL_CLICK_LEVEL
    {1, 2, 0u, 1u, 0u, 0u, {}}, // 11 DRAWBAR_ADDITIONAL_PERCUSSION_MODE
};

const PsParameterAttrib PsAttrib_SPLIT[49] = {
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 0 SPLIT_PITCH_KEYCENT_PITCH_KEY
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 1 SPLIT_PITCH_KEYCENT_PITCH_CENT
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 2 SPLIT_CENT_PER_KEY
    {1, 14, 0u, 16383u, 8192u, 8192u, {3}}, // 3 SPLIT_PITCH_ENV_LEVEL
    {1, 10, 0u, 1023u, 512u, 0u, {3}}, // 4 SPLIT_PITCH_ENV_RATE
    {1, 2, 0u, 3u, 0u, 0u, {}}, // 5 SPLIT_KFF_FILTER_TYPE
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 6 SPLIT_KFF_CUTOFF
    {1, 7, 0u, 127u, 2u, 0u, {}}, // 7 SPLIT_KFF_CUTOFF_KEYSCALING_TBL
    {1, 8, 0u, 192u, 128u, 128u, {}}, // 8 SPLIT_KFF_GAIN
    {1, 7, 0u, 127u, 2u, 0u, {}}, // 9 SPLIT_KFF_GAIN_KEYSCALING_TBL
    {1, 7, 0u, 127u, 2u, 0u, {}}, // 10 SPLIT_KFF_TOUCH_TBL
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 11 SPLIT_KFF_TOUCHDEPTH
    {1, 7, 0u, 127u, 2u, 0u, {}}, // 12 SPLIT_KFF_DECAYRATE_KEYSCALING_TBL
    {1, 3, 0u, 4u, 0u, 0u, {}}, // 13 SPLIT_TVF_FILTER_TYPE
    {1, 14, 0u, 16383u, 0u, 0u, {}}, // 14 SPLIT_TVF_RESONANCE
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 15 SPLIT_TVF_CUTOFF
    {1, 7, 0u, 127u, 2u, 0u, {}}, // 16 SPLIT_TVF_TOUCH_TBL
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 17 SPLIT_TVF_TOUCHDEPTH
    {1, 7, 0u, 127u, 2u, 0u, {}}, // 18 SPLIT_TVF_DECAYRATE_KEYSCALING_TBL
    {1, 7, 0u, 127u, 2u, 0u, {}}, // 19 SPLIT_TVF_CUTOFF_KEYSCALING_TBL
    {1, 7, 0u, 127u, 2u, 0u, {}}, // 20 SPLIT_TVA_TOUCH_TBL
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 21 SPLIT_TVA_TOUCH_DEPTH
    {1, 7, 0u, 127u, 2u, 0u, {}}, // 22 SPLIT_TVA_DECAYRATE_KEYSCALING_TBL
    {1, 7, 0u, 127u, 2u, 0u, {}}, // 23 SPLIT_TVF_TVA_ATTACK_RATE_TOUCH_TBL
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 24 SPLIT_VOLUME
    {1, 7, 0u, 127u, 64u, 0u, {}}, // 25 SPLIT_PAN
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 26 SPLIT_AMP_TOUCH_TBL
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 27 SPLIT_AMP_TOUCHDEPTH
    {1, 7, 0u, 127u, 2u, 0u, {}}, // 28 SPLIT_AMP_KEYSCALING_TBL
    {1, 7, 0u, 127u, 0u, 0u, {16}}, // 29 SPLIT_WAVE_SPLITS_KEY_LOW
    {1, 7, 0u, 127u, 127u, 0u, {16}}, // 30 SPLIT_WAVE_SPLITS_KEY_HIGH
    {1, 14, 0u, 16383u, 0u, 0u, {16}}, // 31 SPLIT_WAVE_SPLITS_WAVE_NUMBER
    {1, 8, 0u, 255u, 128u, 0u, {16}}, // 32 SPLIT_WAVE_SPLITS_GAIN_OFFSET
    {1, 7, 0u, 127u, 64u, 0u, {16}}, // 33 SPLIT_WAVE_SPLITS_CUTOFF_OFFSET
    {1, 8, 0u, 255u, 128u, 0u, {16}}, // 34 SPLIT_WAVE_SPLITS_AMP_OFFSET
    {1, 2, 0u, 3u, 0u, 0u, {16}}, // 35 SPLIT_WAVE_SPLITS_KFF_ENV_NUMBER
    {1, 2, 0u, 3u, 0u, 0u, {16}}, // 36 SPLIT_WAVE_SPLITS_TVF_ENV_NUMBER
    {1, 2, 0u, 3u, 0u, 0u, {16}}, // 37 SPLIT_WAVE_SPLITS_TVA_ENV_NUMBER
    {1, 2, 0u, 3u, 0u, 0u, {16}}, // 38 SPLIT_WAVE_SPLITS_WAVE_START_TYPE
    {1, 1, 0u, 1u, 0u, 0u, {16}}, // 39 SPLIT_WAVE_SPLITS_WAVE_LOOP_TYPE
    {1, 4, 0u, 15u, 0u, 0u, {4}}, // 40 SPLIT_LOOP_ENV_CONTROL_KFF_STEP_NUMBER
    {1, 4, 0u, 15u, 0u, 0u, {4}}, // 41 SPLIT_LOOP_ENV_CONTROL_TVF_STEP_NUMBER
    {1, 4, 0u, 15u, 0u, 0u, {4}}, // 42 SPLIT_LOOP_ENV_CONTROL_TVA_STEP_NUMBER
    {1, 14, 0u, 12287u, 8192u, 0u, {4, 7}}, // 43 SPLIT_KFF_ENV_STEP_RATE_GAIN_LEVEL
    {1, 10, 0u, 16383u, 0u, 0u, {4, 7}}, // 44 SPLIT_KFF_ENV_STEP_RATE_GAIN_RATE
    {1, 14, 0u, 16383u, 0u, 0u, {4, 7}}, // 45 SPLIT_TVF_ENV_STEP_RATE_LEVEL_LEVEL
    {1, 10, 0u, 1023u, 512u, 0u, {4, 7}}, // 46 SPLIT_TVF_ENV_STEP_RATE_LEVEL_RATE
    {1, 14, 0u, 16383u, 0u, 0u, {4, 7}}, // 47 SPLIT_TVA_ENV_STEP_RATE_LEVEL_LEVEL
    {1, 10, 0u, 1023u, 512u, 0u, {4, 7}}, // 48 SPLIT_TVA_ENV_STEP_RATE_LEVEL_RATE
};

const PsParameterAttrib PsAttrib_INST[31] = {
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 0 INST_PITCH_KEYCENT_PITCH_KEY_CENT
    {1, 14, 0u, 16383u, 0u, 0u, {}}, // 1 INST_WAVE_NUMBER
    {1, 2, 0u, 3u, 0u, 0u, {}}, // 2 INST_WAVE_START_TYPE
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 3 INST_WAVE_LOOP_TYPE
    {1, 14, 0u, 16383u, 8192u, 8192u, {3}}, // 4 INST_PITCH_ENV_LEVEL
    {1, 10, 0u, 1023u, 512u, 0u, {3}}, // 5 INST_PITCH_ENV_RATE
    {1, 2, 0u, 3u, 0u, 0u, {}}, // 6 INST_KFF_FILTER_TYPE
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 7 INST_KFF_CUTOFF
    {1, 8, 0u, 192u, 128u, 128u, {}}, // 8 INST_KFF_GAIN
    {1, 7, 0u, 127u, 2u, 0u, {}}, // 9 INST_KFF_TOUCH_TBL
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 10 INST_KFF_TOUCHDEPTH
    {1, 3, 0u, 4u, 0u, 0u, {}}, // 11 INST_TVF_FILTER_TYPE
    {1, 14, 0u, 16383u, 0u, 0u, {}}, // 12 INST_TVF_RESONANCE
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 13 INST_TVF_CUTOFF
    {1, 7, 0u, 127u, 2u, 0u, {}}, // 14 INST_TVF_TOUCH_TBL
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 15 INST_TVF_TOUCHDEPTH
    {1, 7, 0u, 127u, 2u, 0u, {}}, // 16 INST_TVA_TOUCH_TBL
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 17 INST_TVA_TOUCH_DEPTH
    {1, 7, 0u, 127u, 2u, 0u, {}}, // 18 INST_TVF_TVA_ATTACK_RATE_TOUCH_TBL
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 19 INST_VOLUME
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 20 INST_AMP_TOUCH_TBL
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 21 INST_AMP_TOUCHDEPTH
    {1, 4, 0u, 15u, 0u, 0u, {1}}, // 22 INST_LOOP_ENV_CONTROL_KFF_STEP_NUMBER
    {1, 4, 0u, 15u, 0u, 0u, {1}}, // 23 INST_LOOP_ENV_CONTROL_TVF_STEP_NUMBER
    {1, 4, 0u, 15u, 0u, 0u, {1}}, // 24 INST_LOOP_ENV_CONTROL_TVA_STEP_NUMBER
    {1, 14, 0u, 12287u, 8192u, 0u, {1, 7}}, // 25 INST_KFF_ENV_STEP_RATE_GAIN_LEVEL
    {1, 10, 0u, 16383u, 0u, 0u, {1, 7}}, // 26 INST_KFF_ENV_STEP_RATE_GAIN_RATE
    {1, 14, 0u, 16383u, 0u, 0u, {1, 7}}, // 27 INST_TVF_ENV_STEP_RATE_LEVEL_LEVEL
    {1, 10, 0u, 1023u, 512u, 0u, {1, 7}}, // 28 INST_TVF_ENV_STEP_RATE_LEVEL_RATE
    {1, 14, 0u, 16383u, 0u, 0u, {1, 7}}, // 29 INST_TVA_ENV_STEP_RATE_LEVEL_LEVEL
    {1, 10, 0u, 1023u, 512u, 0u, {1, 7}}, // 30 INST_TVA_ENV_STEP_RATE_LEVEL_RATE
};

const PsParameterAttrib PsAttrib_WAVEPARAM[21] = {
    {1, 16, 0u, 65535u, 46875u, 0u, {}}, // 0 WAVEPARAM_SAMPLING_RATE
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 1 WAVEPARAM_PITCH_KEYCENT_PITCH_KEY_CENT
    {1, 14, 0u, 16383u, 8192u, 8192u, {2}}, // 2 WAVEPARAM_LOOP_TUNE_LEVEL
    {1, 10, 0u, 1023u, 512u, 0u, {2}}, // 3 WAVEPARAM_LOOP_TUNE_RATE
    {1, 4, 0u, 15u, 2u, 0u, {}}, // 4 WAVEPARAM_WAVE_FORMAT
    {1, 8, 0u, 255u, 32u, 0u, {}}, // 5 WAVEPARAM_NORMALIZATION_VALUE
    {1, 7, 0u, 127u, 60u, 0u, {}}, // 6 WAVEPARAM_ORIGINAL_KEY
    {1, 24, 0u, 16777215u, 0u, 0u, {4}}, // 7 WAVEPARAM_START_POINTS_POINT
    {1, 24, 0u, 16777215u, 0u, 0u, {4}}, // 8 WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_PRE_AMP
    {1, 24, 0u, 16777215u, 0u, 0u, {4}}, // 9 WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_BASE_AMP
    {1, 24, 0u, 16777215u, 0u, 0u, {4}}, // 10 WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_NEXT_AMP
    {1, 24, 0u, 16777215u, 0u, 0u, {4}}, // 11 WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_NEXT_TO_NEXT_AMP
    {1, 32, 0u, 4294967295u, 0u, 0u, {4}}, // 12 WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_HEADER
    {1, 32, 0u, 4294967295u, 0u, 0u, {2}}, // 13 WAVEPARAM_LOOP_POINTS_TOP
    {1, 20, 0u, 1048575u, 0u, 0u, {2}}, // 14 WAVEPARAM_LOOP_POINTS_POINT
    {1, 24, 0u, 16777215u, 0u, 0u, {2}}, // 15 WAVEPARAM_LOOP_POINTS_END
    {1, 24, 0u, 16777215u, 0u, 0u, {2}}, // 16 WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_PRE_AMP
    {1, 24, 0u, 16777215u, 0u, 0u, {2}}, // 17 WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_BASE_AMP
    {1, 24, 0u, 16777215u, 0u, 0u, {2}}, // 18 WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_NEXT_AMP
    {1, 24, 0u, 16777215u, 0u, 0u, {2}}, // 19 WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_NEXT_TO_NEXT_AMP
    {1, 32, 0u, 4294967295u, 0u, 0u, {2}}, // 20 WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_HEADER
};

const PsParameterAttrib PsAttrib_WAVEDATA[2] = {
    {1, 32, 0u, 16777215u, 0u, 0u, {}}, // 0 WAVEDATA_INFO_ADDRESS
    {1, 32, 0u, 16777215u, 0u, 0u, {}}, // 1 WAVEDATA_INFO_SIZE
};

const PsParameterAttrib PsAttrib_DSP[5] = {
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 0 DSP_BYPASS
    {16, 7, 0u, 127u, 32u, 0u, {}}, // 1 DSP_DSP_NAME
    {1, 14, 0u, 16383u, 0u, 0u, {}}, // 2 DSP_DSP_ALGORITHM
    {32, 7, 0u, 127u, 64u, 0u, {}}, // 3 DSP_DSP_PARAMETER7
    {16, 32, 0u, 4294967295u, 0u, 0u, {}}, // 4 DSP_DSP_PARAMETER16
};

const PsParameterAttrib PsAttrib_KEYSCANNER[28] = {
    {1, 2, 0u, 3u, 1u, 0u, {}}, // 0 KEYSCANNER_CONTROL_RESOLUTION
    {1, 2, 0u, 3u, 2u, 0u, {}}, // 1 KEYSCANNER_CONTROL_PAD_ON_CHATTER
    {1, 2, 0u, 3u, 2u, 0u, {}}, // 2 KEYSCANNER_CONTROL_PAD_OFF_CHATTER
    {1, 2, 0u, 3u, 2u, 0u, {}}, // 3 KEYSCANNER_CONTROL_KEY_ON_CHATTER
    {1, 2, 0u, 3u, 2u, 0u, {}}, // 4 KEYSCANNER_CONTROL_KEY_OFF_CHATTER
    {1, 2, 0u, 3u, 1u, 0u, {}}, // 5 KEYSCANNER_SLAVE_CONTROL_RESOLUTION
    {1, 2, 0u, 3u, 2u, 0u, {}}, // 6 KEYSCANNER_SLAVE_CONTROL_PAD_ON_CHATTER
    {1, 2, 0u, 3u, 2u, 0u, {}}, // 7 KEYSCANNER_SLAVE_CONTROL_PAD_OFF_CHATTER
    {1, 2, 0u, 3u, 2u, 0u, {}}, // 8 KEYSCANNER_SLAVE_CONTROL_KEY_ON_CHATTER
    {1, 2, 0u, 3u, 2u, 0u, {}}, // 9 KEYSCANNER_SLAVE_CONTROL_KEY_OFF_CHATTER
    {88, 8, 0u, 63u, 32u, 0u, {}}, // 10 KEYSCANNER_VELOCITY_KEY_CORRECT
    {88, 8, 0u, 63u, 32u, 0u, {}}, // 11 KEYSCANNER_SLAVE_VELOCITY_KEY_CORRECT
    {1, 7, 0u, 127u, 0u, 0u, {4}}, // 12 KEYSCANNER_SENSE_BIAS_WHITE_BIAS
    {1, 7, 0u, 127u, 0u, 0u, {4}}, // 13 KEYSCANNER_SENSE_BIAS_BLACK_BIAS
    {17, 8, 0u, 255u, 127u, 0u, {4}}, // 14 KEYSCANNER_SENSE_WHITE_CURVE
    {17, 8, 0u, 255u, 127u, 0u, {4}}, // 15 KEYSCANNER_SENSE_BLACK_CURVE
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 16 KEYSCANNER_SLAVE_SENSE_BIAS_WHITE_BIAS
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 17 KEYSCANNER_SLAVE_SENSE_BIAS_BLACK_BIAS
    {17, 8, 0u, 255u, 127u, 0u, {}}, // 18 KEYSCANNER_SLAVE_SENSE_WHITE_CURVE
    {17, 8, 0u, 255u, 127u, 0u, {}}, // 19 KEYSCANNER_SLAVE_SENSE_BLACK_CURVE
    {15, 14, 0u, 16383u, 16383u, 0u, {4}}, // 20 KEYSCANNER_CORRECT_WHITE_S
    {15, 14, 0u, 16383u, 16383u, 0u, {4}}, // 21 KEYSCANNER_CORRECT_WHITE_K
    {16, 8, 0u, 255u, 255u, 0u, {4}}, // 22 KEYSCANNER_CORRECT_WHITE_C
    {15, 14, 0u, 16383u, 16383u, 0u, {4}}, // 23 KEYSCANNER_CORRECT_BLACK_S
    {15, 14, 0u, 16383u, 16383u, 0u, {4}}, // 24 KEYSCANNER_CORRECT_BLACK_K
    {16, 8, 0u, 255u, 255u, 0u, {4}}, // 25 KEYSCANNER_CORRECT_BLACK_C
    {128, 16, 0u, 65535u, 4369u, 0u, {8}}, // 26 KEYSCANNER_DELAY_TBL
    {1, 1, 0u, 1u, 0u, 0u, {8}}, // 27 KEYSCANNER_DELAY_DCRS
};

const PsParameterAttrib PsAttrib_SCALETUNE[2] = {
    {12, 17, 0u, 131071u, 65536u, 0u, {}}, // 0 SCALETUNE_NOTE
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 1 SCALETUNE_A_KEY_MODE
};

const PsParameterAttrib PsAttrib_STRETCHTUNE[1] = {
    {88, 16, 0u, 1023u, 512u, 0u, {2, 4}}, // 0 STRETCHTUNE_LAYER_SPLIT_KEYTUNE
};

const PsParameterAttrib PsAttrib_EXTTBL[1] = {
    {1, 16, 0u, 65535u, 0u, 0u, {256}}, // 0 EXTTBL_DATA_VALUE
};

const PsParameterAttrib PsAttrib_TABLE[1] = {
    {128, 8, 0u, 255u, 0u, 0u, {}}, // 0 TABLE_DAMPER
};

const PsParameterAttrib PsAttrib_TONESTRETCHTUNE[1] = {
    {88, 16, 0u, 1023u, 512u, 0u, {}}, // 0 TONESTRETCHTUNE_KEYTUNE
};

const PsParameterAttrib PsAttrib_SMF[3] = {
    {12, 7, 32u, 127u, 32u, 0u, {}}, // 0 SMF_NAME
    {1, 32, 0u, 16777215u, 0u, 0u, {}}, // 1 SMF_ADDRESS
    {1, 32, 0u, 16777215u, 0u, 0u, {}}, // 2 SMF_SIZE
};

const PsParameterAttrib PsAttrib_ARPEGGIODIR[3] = {
    {16, 7, 32u, 127u, 32u, 0u, {}}, // 0 ARPEGGIODIR_NAME
    {1, 32, 0u, 16777215u, 0u, 0u, {}}, // 1 ARPEGGIODIR_ADDRESS
    {1, 32, 0u, 16777215u, 0u, 0u, {}}, // 2 ARPEGGIODIR_SIZE
};

const PsParameterAttrib PsAttrib_PHRASEDIR[3] = {
    {16, 7, 32u, 127u, 32u, 0u, {}}, // 0 PHRASEDIR_NAME
    {1, 32, 0u, 16777215u, 0u, 0u, {}}, // 1 PHRASEDIR_ADDRESS
    {1, 32, 0u, 16777215u, 0u, 0u, {}}, // 2 PHRASEDIR_SIZE
};

const PsParameterAttrib PsAttrib_SONGDIR[3] = {
    {16, 7, 32u, 127u, 32u, 0u, {}}, // 0 SONGDIR_NAME
    {1, 32, 0u, 16777215u, 0u, 0u, {}}, // 1 SONGDIR_ADDRESS
    {1, 32, 0u, 16777215u, 0u, 0u, {}}, // 2 SONGDIR_SIZE
};

const PsParameterAttrib PsAttrib_LCDCONTROLLER[2] = {
    {384, 8, 0u, 255u, 0u, 0u, {}}, // 0 LCDCONTROLLER_DMX_SCREEN
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 1 LCDCONTROLLER_DMX_UPDATE
};

const PsParameterAttrib PsAttrib_SPEC[82] = {
    {1, 8, 0u, 99u, 0u, 0u, {}}, // 0 SPEC_PATCH_NUMBER
    {1, 16, 0u, 65535u, 32u, 0u, {}}, // 1 SPEC_PATCH_FILTER
    {1, 2, 0u, 2u, 0u, 0u, {}}, // 2 SPEC_STARTUP_ITEMSELECT
    {1, 10, 267u, 771u, 512u, 512u, {}}, // 3 SPEC_SETTING_TUNE
    {1, 7, 40u, 88u, 64u, 64u, {}}, // 4 SPEC_SETTING_COARSE
    {1, 8, 30u, 255u, 120u, 0u, {}}, // 5 SPEC_RELATIVE_TEMPO_NRT
    {1, 8, 30u, 255u, 120u, 0u, {}}, // 6 SPEC_RELATIVE_TEMPO_DNT
    {1, 8, 30u, 255u, 120u, 0u, {}}, // 7 SPEC_RELATIVE_TEMPO_ORG
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 8 SPEC_PLAYMODE
    {1, 7, 52u, 76u, 64u, 64u, {}}, // 9 SPEC_TRANSPOSE
    {1, 7, 61u, 67u, 64u, 64u, {}}, // 10 SPEC_OCTAVE_SHIFT
    {1, 7, 0u, 127u, 100u, 0u, {}}, // 11 SPEC_EXTERNAL_VOLUME
    {1, 7, 0u, 15u, 0u, 0u, {}}, // 12 SPEC_KEYBOARD_CHANNEL
    {1, 1, 0u, 1u, 1u, 0u, {}}, // 13 SPEC_LOCAL_CONTROL
    {1, 1, 0u, 1u, 1u, 0u, {}}, // 14 SPEC_SEQ_MIDIOUT
    {1, 10, 0u, 998u, 0u, 0u, {}}, // 15 SPEC_CARD_SONG_NUMBER
    {1, 7, 1u, 17u, 9u, 0u, {}}, // 16 SPEC_LCD_CONTRAST
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 17 SPEC_PANEL_LOCK
    {1, 1, 0u, 1u, 1u, 0u, {}}, // 18 SPEC_APO_MODE
    {1, 1, 0u, 1u, 1u, 0u, {}}, // 19 SPEC_AUTO_RESUME
    {1, 8, 0u, 199u, 0u, 0u, {}}, // 20 SPEC_TONECATE1
    {1, 8, 0u, 99u, 0u, 0u, {}}, // 21 SPEC_TONECATE2
    {1, 8, 0u, 99u, 0u, 0u, {}}, // 22 SPEC_TONECATE3
    {1, 8, 0u, 99u, 0u, 0u, {}}, // 23 SPEC_TONECATE4
    {1, 8, 0u, 119u, 0u, 0u, {}}, // 24 SPEC_TONECATE5
    {1, 8, 0u, 79u, 0u, 0u, {}}, // 25 SPEC_TONECATE6
    {1, 8, 0u, 119u, 0u, 0u, {}}, // 26 SPEC_TONECATE7
    {1, 8, 0u, 109u, 0u, 0u, {}}, // 27 SPEC_TONECATE8
    {1, 8, 0u, 19u, 0u, 0u, {}}, // 28 SPEC_PATCHCATE1
    {1, 8, 0u, 19u, 0u, 0u, {}}, // 29 SPEC_PATCHCATE2
    {1, 8, 0u, 19u, 0u, 0u, {}}, // 30 SPEC_PATCHCATE3
    {1, 8, 0u, 19u, 0u, 0u, {}}, // 31 SPEC_PATCHCATE4
    {1, 8, 0u, 19u, 0u, 0u, {}}, // 32 SPEC_PATCHCATE5
    {1, 7, 0u, 99u, 0u, 0u, {}}, // 33 SPEC_PATCH_PRESET
    {1, 7, 0u, 99u, 0u, 0u, {}}, // 34 SPEC_PATCH_USER
    {1, 14, 0u, 16383u, 0u, 0u, {}}, // 35 SPEC_TONE_PRESET
    {1, 14, 0u, 16383u, 0u, 0u, {}}, // 36 SPEC_TONE_USER
    {1, 7, 0u, 99u, 0u, 0u, {}}, // 37 SPEC_SEQ_PRESET
    {1, 7, 0u, 99u, 0u, 0u, {}}, // 38 SPEC_SEQ_USER
    {1, 16, 0u, 999u, 0u, 0u, {}}, // 39 SPEC_PHRASE_PRESET
    {1, 16, 0u, 999u, 0u, 0u, {}}, // 40 SPEC_PHRASE_USER
    {1, 7, 0u, 99u, 0u, 0u, {}}, // 41 SPEC_ARPEGGIO_PRESET
    {1, 7, 0u, 99u, 0u, 0u, {}}, // 42 SPEC_ARPEGGIO_USER
    {1, 4, 0u, 2u, 0u, 0u, {}}, // 43 SPEC_MIDIOUT_SELECT
    {1, 4, 0u, 1u, 0u, 0u, {}}, // 44 SPEC_USBOUT_SELECT
    {1, 1, 0u, 1u, 1u, 0u, {}}, // 45 SPEC_MIDIIN_ENABLE
    {1, 1, 0u, 1u, 1u, 0u, {}}, // 46 SPEC_USBIN_ENABLE
    {1, 4, 0u, 2u, 0u, 0u, {}}, // 47 SPEC_SYNC_MODE
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 48 SPEC_PATCH_PC_ENABLE
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 49 SPEC_STEPSEQ_PC_ENABLE
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 50 SPEC_PHRASE_PC_ENABLE
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 51 SPEC_ARPEGGIO_PC_ENABLE
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 52 SPEC_DEVICE_ID
    {1, 7, 0u, 15u, 0u, 0u, {}}, // 53 SPEC_BASIC_CH
    {1, 8, 0u, 199u, 0u, 0u, {}}, // 54 SPEC_PHRASE_TMP
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 55 SPEC_DATANUM_TMP
    {1, 2, 0u, 3u, 0u, 0u, {}}, // 56 SPEC_PEDAL1_FILTER
    {1, 2, 0u, 3u, 0u, 0u, {}}, // 57 SPEC_PEDAL2_FILTER
    {1, 1, 0u, 1u, 1u, 0u, {}}, // 58 SPEC_INIT_BY_WAVE
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 59 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 60 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 61 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 62 (unassigned)
    {1, 0, 0u, 1u, 0u, 0u, {}}, // 63 (unassigned)
    {1, 2, 0u, 3u, 2u, 0u, {}}, // 64 SPEC_TOUCH_CURVE
    {1, 7, 1u, 127u, 100u, 0u, {}}, // 65 SPEC_TOUCH_OFF_VELOCITY
    {1, 1, 0u, 1u, 1u, 0u, {}}, // 66 SPEC_TOUCH_HIGH_RESO_VELOCITY_ENABLE
    {1, 5, 0u, 16u, 0u, 0u, {}}, // 67 SPEC_TEMPER_TEMPER_TYPE
    {1, 4, 0u, 11u, 0u, 0u, {}}, // 68 SPEC_TEMPER_BASE_NOTE
    {1, 1, 0u, 1u, 1u, 0u, {}}, // 69 SPEC_PHRASE_GUIDE
    {1, 2, 0u, 2u, 0u, 0u, {}}, // 70 SPEC_PHRASE_PRECOUNT
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 71 SPEC_PHRASE_HIGH_RESO_REC
    {1, 8, 0u, 255u, 0u, 0u, {}}, // 72 SPEC_ADDITIONAL_MIDI_RX_FLAG
    {1, 7, 0u, 127u, 127u, 0u, {}}, // 73 SPEC_ADDITIONAL_AUDIO_VOLUME
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 74 SPEC_ADDITIONAL_SYSFX_BYPASS_ONOFF
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 75 SPEC_ADDITIONAL_MASFX_BYPASS_ONOFF
    {1, 4, 0u, 15u, 0u, 0u, {}}, // 76 SPEC_ADDITIONAL_DATA_VERSION
    {1, 10, 0u, 1u, 0u, 0u, {}}, // 77 SPEC_ADDITIONAL_RESERVED_0
    {1, 32, 0u, 1u, 0u, 0u, {}}, // 78 SPEC_ADDITIONAL_RESERVED_1
    {1, 32, 0u, 1u, 0u, 0u, {}}, // 79 SPEC_ADDITIONAL_RESERVED_2
    {1, 32, 0u, 1u, 0u, 0u, {}}, // 80 SPEC_ADDITIONAL_RESERVED_3
    {1, 32, 0u, 1u, 0u, 0u, {}}, // 81 SPEC_ADDITIONAL_RESERVED_4
};

const PsParameterAttrib PsAttrib_RESONATOR[21] = {
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 0 RESONATOR_ENABLE
    {1, 15, 0u, 32767u, 32767u, 0u, {}}, // 1 RESONATOR_TOTAL_VOLUME
    {1, 16, 0u, 65535u, 8191u, 0u, {}}, // 2 RESONATOR_DAMPER_ENV_ATK_RATE
    {1, 16, 0u, 65535u, 8191u, 0u, {}}, // 3 RESONATOR_RESO_ENV_ATK_RATE
    {1, 14, 0u, 16383u, 0u, 0u, {}}, // 4 RESONATOR_RESO_TONE_NUMBER
    {1, 7, 0u, 127u, 0u, 0u, {}}, // 5 RESONATOR_DAMPER_NOISE_TOUCH_TBL
    {1, 7, 0u, 127u, 2u, 0u, {}}, // 6 RESONATOR_DAMPER_NOISE_KEYSCALING_TBL
    {1, 15, 0u, 32767u, 32767u, 0u, {4}}, // 7 RESONATOR_DAMPERNOISE_HPF_CUTOFF
    {1, 15, 0u, 32767u, 16384u, 0u, {4}}, // 8 RESONATOR_DAMPERNOISE_DAMPERENV_LEVEL_OFFSET
    {1, 16, 0u, 65535u, 4096u, 0u, {4}}, // 9 RESONATOR_DAMPERNOISE_DAMPERENV_DECAY_RATE
    {1, 16, 0u, 65535u, 4096u, 0u, {4}}, // 10 RESONATOR_DAMPERNOISE_DAMPERENV_RELEASE_RATE
    {1, 15, 0u, 32767u, 32767u, 0u, {88}}, // 11 RESONATOR_DAMPERRESO_HPF_CUTOFF
    {1, 15, 0u, 32767u, 0u, 0u, {88}}, // 12 RESONATOR_DAMPERRESO_COMBFILTER_READ
    {1, 15, 0u, 32767u, 0u, 0u, {88}}, // 13 RESONATOR_DAMPERRESO_COMBFILTER_WRITE
    {1, 15, 0u, 32767u, 0u, 0u, {88}}, // 14 RESONATOR_DAMPERRESO_COMBFILTER_FEEDBACK
    {1, 15, 0u, 32767u, 16384u, 0u, {88}}, // 15 RESONATOR_DAMPERRESO_DAMPERENV_LEVEL_OFFSET
    {1, 16, 0u, 65535u, 4096u, 0u, {88}}, // 16 RESONATOR_DAMPERRESO_DAMPERENV_DECAY_RATE
    {1, 16, 0u, 65535u, 4096u, 0u, {88}}, // 17 RESONATOR_DAMPERRESO_DAMPERENV_RELEASE_RATE
    {1, 15, 0u, 32767u, 16384u, 0u, {88}}, // 18 RESONATOR_DAMPERRESO_RESOENV_LEVEL_OFFSET
    {1, 16, 0u, 65535u, 4096u, 0u, {88}}, // 19 RESONATOR_DAMPERRESO_RESOENV_DECAY_RATE
    {1, 16, 0u, 65535u, 4096u, 0u, {88}}, // 20 RESONATOR_DAMPERRESO_RESOENV_RELEASE_RATE
};

const PsParameterAttrib PsAttrib_ARTICULATIONLFO[6] = {
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 0 ARTICULATIONLFO_ADDRESS
    {1, 5, 0u, 24u, 2u, 0u, {}}, // 1 ARTICULATIONLFO_RANGE
    {1, 7, 0u, 127u, 64u, 64u, {}}, // 2 ARTICULATIONLFO_RATE
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 3 ARTICULATIONLFO_START_POSITION
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 4 ARTICULATIONLFO_LOOP_START_POSITION
    {1, 32, 0u, 4294967295u, 0u, 0u, {}}, // 5 ARTICULATIONLFO_LOOP_END_POSITION
};

const PsParameterAttrib PsAttrib_TONESETTING[14] = {
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 0 TONESETTING_VTW_TONE_WHEEL_SIN_WAVE_NUMBER
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 1 TONESETTING_VTW_TONE_WHEEL_TYPE1_WAVE_NUMBER
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 2 TONESETTING_VTW_TONE_WHEEL_TYPE2_WAVE_NUMBER
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 3 TONESETTING_VTW_TONE_WHEEL_TYPE3_WAVE_NUMBER
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 4 TONESETTING_VTW_TONE_WHEEL_TYPE4_WAVE_NUMBER
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 5 TONESETTING_VTW_TONE_WHEEL_TYPE5_WAVE_NUMBER
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 6 TONESETTING_VTW_TONE_WHEEL_TYPE6_WAVE_NUMBER
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 7 TONESETTING_VTW_TONE_WHEEL_TYPE7_WAVE_NUMBER
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 8 TONESETTING_VTW_LEAKAGE_NOISE_WAVE_NUMBER
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 9 TONESETTING_VTW_RUNNING_NOISE_WAVE_NUMBER
    {1, 7, 0u, 127u, 96u, 0u, {}}, // 10 TONESETTING_VTW_TONE_WHEEL_RUNNING_NOISE_AMP
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 11 TONESETTING_VTW_PERCUSSION2ND_SPLIT_NUMBER
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 12 TONESETTING_VTW_PERCUSSION3RD_SPLIT_NUMBER
    {1, 16, 0u, 65535u, 0u, 0u, {}}, // 13 TONESETTING_VTW_CLICK_SPLIT_NUMBER
};

const PsParameterAttrib PsAttrib_DEVELOPMENT[2] = {
    {10, 32, 0u, 4294967295u, 0u, 0u, {}}, // 0 DEVELOPMENT_DATA
    {1, 1, 0u, 1u, 0u, 0u, {}}, // 1 DEVELOPMENT_EXECUTE
};

