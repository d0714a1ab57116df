#include "driver/side_jobs.h"

namespace zenk {

void play_note(platform::Speaker&, unsigned, unsigned) {}
void play_tune(platform::Speaker&) {}

}  // namespace zenk
