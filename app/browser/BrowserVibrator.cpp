/*
 * Reaches navigator.vibrate through inline JavaScript; the catch turns a missing function into no
 * buzz.
 */
#include "BrowserVibrator.h"

#include <emscripten.h>

bool BrowserVibrator::offered() { return EM_ASM_INT({ return typeof navigator.vibrate === 'function' ? 1 : 0; }) == 1; }

void BrowserVibrator::vibrate(int milliseconds) {
    EM_ASM({ try { navigator.vibrate($0); } catch (e) { } }, milliseconds);
}
