#pragma once

// What the exports do, without the JNI types, so that the desktop program builds without a JDK.
// The exports (Exports.h) forward here.
extern "C" {
// The host shell's start hook: creates the application object.
void pelko_native_init();
// The host's numeric callback (QivCallC): logged here, the work posted to the main thread.
void pelko_native_host_code(int code);
}
