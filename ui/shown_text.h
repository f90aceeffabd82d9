#pragma once

// The windows write their fixed texts through this so the language data test can find them and
// fail when one has no translation. It changes nothing at run time.
#define ZOR_TEXT(s) s
