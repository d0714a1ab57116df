#include "compiler/ini_reader.h"

namespace zenk {

IniReadResult read_ini_file(const IniInputs& inputs, CompileContext& ctx) {
  IniReadResult result;
  if (!inputs.files.open_data_file(inputs.ini_name, platform::OpenMode::Read)) {
    ctx.console.print("Parameterfile %s nicht gefunden\n", inputs.ini_name.c_str());
    return result;
  }
  result.ini_found = true;
  return result;
}

}  // namespace zenk
