#include "lb/source/midi/ps/ps_p.h"

namespace kiv {
namespace lorb {
namespace sysex {
namespace PS {
namespace detail {

namespace {
const char *const noNames[1] = {nullptr};
const int noIds[1] = {0};
}

const NameTable nameTables[CATEGORY_COUNT] = {
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
    {noNames, 0, noIds, 0},
};

} // namespace detail
} // namespace PS
} // namespace sysex
} // namespace lorb
} // namespace kiv
