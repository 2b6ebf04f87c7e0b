#pragma once
// Ids of the SYSTEM parameters (category 0) through which the program talks to
// the keyboard's memory management, editor hand-shake and user-interface mode.
// One list for the communication commands, the data container, the tone edit
// delegates and the emulated keyboard; the schema test checks every id
// against its name.

namespace kiv {
namespace lorb {
namespace sysex {
namespace PS {
namespace SystemParameter {
constexpr int ModelName = 0;            // SYSTEM_MODEL_NAME
constexpr int FirmwareRevision = 2;     // SYSTEM_VERSION_IROM_RELEASE_VERSION
constexpr int MemAddress = 48;          // SYSTEM_MEM_ADRS
constexpr int MemWordData = 51;         // SYSTEM_MEM_WORD_DATA
constexpr int PsCategory = 167;         // SYSTEM_PS_CATEGORY
constexpr int PsMemory = 168;           // SYSTEM_PS_MEMORY
constexpr int PsNumber = 169;           // SYSTEM_PS_NUMBER
constexpr int PsBlock = 170;            // SYSTEM_PS_BLOCK
constexpr int PsIndex = 171;            // SYSTEM_PS_INDEX
constexpr int PsId = 172;               // SYSTEM_PS_ID
constexpr int ParameterBitPlacement = 173; // SYSTEM_PARAMETER_BIT_PLACEMENT
constexpr int CurrentPsExistence = 175; // SYSTEM_CURRENT_PS_EXISTENCE
constexpr int CurrentPsSize = 176;      // SYSTEM_CURRENT_PS_SIZE
constexpr int CurrentPsName = 177;      // SYSTEM_CURRENT_PS_NAME
constexpr int AreaSize = 179;           // SYSTEM_AREA_SIZE
constexpr int AvailableSize = 180;      // SYSTEM_AVAILABLE_SIZE
constexpr int FreeSize = 181;           // SYSTEM_FREE_SIZE
constexpr int MaxPsNumber = 182;        // SYSTEM_MAX_PS_NUMBER
constexpr int BulkSessionEnable = 183;  // SYSTEM_BULK_SESSION_ENABLE
constexpr int ClearIpsTestBuffer = 193; // SYSTEM_CLEAR_IPS_TEST_BUFFER
constexpr int IpsTestBuffer = 194;      // SYSTEM_IPS_TEST_BUFFER
constexpr int UimMode = 195;            // SYSTEM_UIM_MODE
constexpr int UimModeGet = 196;         // SYSTEM_UIM_MODE_GET
constexpr int UimSelectedModeState = 197; // SYSTEM_UIM_SELECTED_MODE_STATE
constexpr int UimEvent = 198;           // SYSTEM_UIM_EVENT
constexpr int UimEventParam1 = 199;     // SYSTEM_UIM_EVENT_PARAM1
constexpr int UimEventParam2 = 200;     // SYSTEM_UIM_EVENT_PARAM2
constexpr int UimCurrentZone = 201;     // SYSTEM_UIM_CURRENT_ZONE
constexpr int UimRenewArpeggio = 202;   // SYSTEM_UIM_RENEW_ARPEGGIO
constexpr int EditorCommand = 206;      // SYSTEM_EDITOR_COMMAND
constexpr int EditorData = 207;         // SYSTEM_EDITOR_DATA

// The items through which the keyboard's memories are reached word by word:
// an address item (the resonator's key, a FIR filter's target) selects a
// word, a data item reads it, and writing a data item stores a word at the
// selected address.  They are registers, not values of a set: sent on its
// own, such an item selects or overwrites a memory word.
//   48 .. 51   SYSTEM_MEM_ADRS, _BYTE_DATA, _HALF_DATA, _WORD_DATA
//   58 .. 75   the DSP RAMs, SYSTEM_DSP_PARAM_ADRS .. SYSTEM_DSP_VBRAM_DATA_L
//   137 .. 154 SYSTEM_RESO_KEY and the resonator's quantities
//   155 .. 157 SYSTEM_FIR_TARGET, _ADRS, _DATA
constexpr bool isMemoryRegister(int category, int id) {
  return category == 0 && ((id >= 48 && id <= 51) || (id >= 58 && id <= 75) ||
                           (id >= 137 && id <= 157));
}

// The items that make the keyboard act or that it only reports: not values
// a set holds for the keyboard.  Written, such an item deletes a sequence,
// stores to flash, switches bulk sessions off or injects an event; the rest
// are the keyboard's own answers and state, which the program reads.
//   0 .. 7     the model name and model, the firmware versions (read)
//   16 .. 22   keyboard, switch and controller events; the key-scanner write
//   52 .. 57   the touch store; a function call, its arguments and its start
//   161, 162   the free sizes of the sequence and ML memories (read)
//   164 .. 166 SYSTEM_DELETE_SEQ, SYSTEM_DELETE_ML, SYSTEM_MEMORIZE_FLASH
//   167 .. 172 the selectors of a set and item that the next reads describe
//   173 .. 182 the bit placement and the selected set's figures (read)
//   183        SYSTEM_BULK_SESSION_ENABLE: the keyboard's own switch, read
//              before every bulk transfer (0 refuses them)
//   193, 194   the MIDI OUT calibration's buffer and its clearing
//   195 .. 202 the user-interface mode, its query and events, the zone and
//              arpeggio renewal the bulk transfers write
//   203 .. 205 the edit flags the parameter editor keeps on the keyboard
//   206, 207   SYSTEM_EDITOR_COMMAND, SYSTEM_EDITOR_DATA: the tone-load
//              hand-shake
constexpr bool isKeyboardCommand(int category, int id) {
  return category == 0 && ((id >= 0 && id <= 7) || (id >= 16 && id <= 22) || (id >= 52 && id <= 57) ||
                           id == 161 || id == 162 || (id >= 164 && id <= 183) || (id >= 193 && id <= 207));
}

// Items a set may hold (its file keeps them) but that no send of the set
// writes: only a write of the item on its own does.
constexpr bool isSentOnlyAlone(int category, int id) {
  return isMemoryRegister(category, id) || isKeyboardCommand(category, id);
}
} // namespace SystemParameter
} // namespace PS
} // namespace sysex
} // namespace lorb
} // namespace kiv
