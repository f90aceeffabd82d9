/* The contract between the hook component and the hook library libhookcore.so: the two
 * low-level event structures, the callback and the four exports. Plain C so that any library
 * can provide it. */
#ifndef ZOR_HOOK_ABI_H
#define ZOR_HOOK_ABI_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One keyboard event. */
typedef struct TKBDLLHOOKSTRUCT {
    uint32_t vkCode;        /* Windows virtual-key code */
    uint32_t scanCode;      /* hardware scan code (set 1, 0xE0-prefixed keys without the prefix) */
    uint32_t flags;         /* ZOR_LLKHF_* bits */
    uint32_t time;          /* milliseconds, wrapping at 2^32 */
    uintptr_t dwExtraInfo;
} TKBDLLHOOKSTRUCT;

enum {
    ZOR_LLKHF_EXTENDED = 0x01, /* the key is one Windows marks extended */
    ZOR_LLKHF_INJECTED = 0x10, /* made by software, not by a keyboard */
    ZOR_LLKHF_UP = 0x80        /* released */
};

typedef struct TPOINT {
    int32_t x;
    int32_t y;
} TPOINT;

/* One mouse event. */
typedef struct TMSLLHOOKSTRUCT {
    TPOINT pt;              /* cursor position on the screen */
    uint32_t mouseData;     /* high word: signed wheel delta (+-120 a notch) or X-button 1/2 */
    uint32_t flags;         /* ZOR_LLMHF_* bits */
    uint32_t time;          /* milliseconds, wrapping at 2^32 */
    uintptr_t dwExtraInfo;
} TMSLLHOOKSTRUCT;

enum { ZOR_LLMHF_INJECTED = 0x01 };

/* Messages: keyboard events carry one of the first four, mouse events 0x200..0x20E. */
enum {
    ZOR_WM_KEYDOWN = 0x0100,
    ZOR_WM_KEYUP = 0x0101,
    ZOR_WM_SYSKEYDOWN = 0x0104,
    ZOR_WM_SYSKEYUP = 0x0105,
    ZOR_WM_MOUSEMOVE = 0x0200,
    ZOR_WM_LBUTTONDOWN = 0x0201,
    ZOR_WM_LBUTTONUP = 0x0202,
    ZOR_WM_LBUTTONDBLCLK = 0x0203,
    ZOR_WM_RBUTTONDOWN = 0x0204,
    ZOR_WM_RBUTTONUP = 0x0205,
    ZOR_WM_RBUTTONDBLCLK = 0x0206,
    ZOR_WM_MBUTTONDOWN = 0x0207,
    ZOR_WM_MBUTTONUP = 0x0208,
    ZOR_WM_MBUTTONDBLCLK = 0x0209,
    ZOR_WM_MOUSEWHEEL = 0x020A,
    ZOR_WM_XBUTTONDOWN = 0x020B,
    ZOR_WM_XBUTTONUP = 0x020C,
    ZOR_WM_XBUTTONDBLCLK = 0x020D,
    ZOR_WM_MOUSEHWHEEL = 0x020E
};

/* Called for each event on the thread that enabled the hook: the context given to Enable, the
 * hook code (0 for an event to act on), the message, the event structure, and the swallow flag:
 * when the callback leaves it true, no other application receives the event. */
typedef void (*ZorHookCallback)(void* context, int32_t hookCode, uintptr_t message, void* event,
                                bool* swallow);

/* The library keeps one callback of each kind for the whole process; Enable replaces it. */
typedef void (*ZorEnableHookFn)(ZorHookCallback callback, void* context, uintptr_t reserved);
typedef void (*ZorDisableHookFn)(void);

#define ZOR_HOOK_LIBRARY_NAME "libhookcore.so"
#define ZOR_EXPORT_ENABLE_KEYBOARD "EnableKeyboardHook"
#define ZOR_EXPORT_DISABLE_KEYBOARD "DisableKeyboardHook"
#define ZOR_EXPORT_ENABLE_MOUSE "EnableMouseHook"
#define ZOR_EXPORT_DISABLE_MOUSE "DisableMouseHook"

#ifdef __cplusplus
}
#endif

#endif /* ZOR_HOOK_ABI_H */
