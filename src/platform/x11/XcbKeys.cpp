/*
 * Finds which keycodes produce a keysym and which core modifier bit each lock key sets. From these
 * it builds every on/off mix of Caps, Num and Scroll Lock, so that a key grab can be repeated
 * under each mix.
 */
#include "XcbKeys.h"

#include "XcbReply.h"

#include <algorithm>

namespace rovan {

namespace {
constexpr xcb_keysym_t kKeysymNumLock = 0xff7f;
constexpr xcb_keysym_t kKeysymScrollLock = 0xff14;
} // namespace

std::vector<xcb_keycode_t> keycodesFor(xcb_connection_t *c, xcb_keysym_t keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    // The whole keycode range is fetched in one request. For example, min 8 and max 255 gives 248
    // codes.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    XcbReply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr));
    std::vector<xcb_keycode_t> found;
    if (!mapping)
        return found;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    // Each keycode owns a row of perCode keysyms, so entry (i, j) sits at i*perCode+j.
    const int perCode = mapping->keysyms_per_keycode;
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < perCode; ++j) {
            if (syms[i * perCode + j] == keysym) {
                found.push_back(xcb_keycode_t(setup->min_keycode + i));
                // The break keeps each keycode listed once, even when the keysym appears in
                // several columns.
                break;
            }
        }
    }
    return found;
}

// The modifier bit a lock key sets while it is on; 0 when it sets none.
static uint16_t lockMask(xcb_connection_t *c, xcb_keysym_t lockKey)
{
    const std::vector<xcb_keycode_t> lock = keycodesFor(c, lockKey);
    XcbReply<xcb_get_modifier_mapping_reply_t> mods(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (!mods || lock.empty())
        return 0;
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(mods.get());
    const int perModifier = mods->keycodes_per_modifier;
    // There are 8 core modifiers (Shift to Mod5), and the bit is 1<<modifier. The first modifier
    // holding any of the lock's keycodes wins.
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int k = 0; k < perModifier; ++k) {
            if (std::find(lock.begin(), lock.end(), codes[modifier * perModifier + k]) != lock.end())
                return uint16_t(1 << modifier);
        }
    }
    return 0;
}

std::vector<uint16_t> lockCombinations(xcb_connection_t *c)
{
    // The list starts with "no lock on", and each new mask doubles it. For example, Lock (0x2)
    // gives {0,2}. Num Lock on Mod2 (0x10) then gives {0,2,0x10,0x12}. An unmapped Scroll Lock (0)
    // is skipped.
    std::vector<uint16_t> combinations{0};
    for (uint16_t mask :
         {uint16_t(XCB_MOD_MASK_LOCK), lockMask(c, kKeysymNumLock), lockMask(c, kKeysymScrollLock)}) {
        // A lock sharing a bit already in the list would only add duplicates, so it is skipped.
        if (!mask || std::find(combinations.begin(), combinations.end(), mask) != combinations.end())
            continue;
        // n is taken before the loop, so only the older entries get the new mask OR'ed in.
        for (size_t i = 0, n = combinations.size(); i < n; ++i)
            combinations.push_back(uint16_t(combinations[i] | mask));
    }
    return combinations;
}

} // namespace rovan
