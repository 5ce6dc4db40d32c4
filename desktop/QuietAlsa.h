#pragma once

namespace pelko {

// The sound library's error lines (a machine without a sound card fills standard error with
// them) dropped, when that library is present: a player's window says only what needs saying.
void silenceAlsaErrors();

}  // namespace pelko
