#include "driver/run.h"

#include <array>
#include <optional>

#include "block/keyword_table.h"
#include "block/parameter_block.h"
#include "block/run_state.h"
#include "compiler/ini_reader.h"
#include "platform/data_files.h"
#include "driver/options.h"
#include "driver/parameter_file.h"
#include "driver/side_jobs.h"
#include "hardware/scc_probe.h"
#include "hardware/serial_port.h"
#include "helpindex/help_index.h"

namespace zenk {

namespace {

constexpr const char* kVideoFile = "SCC.VID";

// The resident terminal's block as read at the start of a -p run; it goes
// back into the terminal's memory as a whole at the end. Static, like the
// program's own block.
BlockView resident_copy() {
  static std::array<std::uint8_t, kBlockSize> bytes;
  return BlockView(std::span<std::uint8_t, kBlockSize>(bytes));
}

// The resident terminal's block at the -p address, or a "Fatal:" line.
bool read_resident_block(Services& services, std::uint64_t far_address, BlockView block) {
  platform::Console& console = services.console;
  std::span<std::uint8_t, kBlockSize> bytes = block.bytes();
  platform::MapResult result =
      far_address > 0xFFFFFFFFull
          ? platform::MapResult::Outside
          : services.memory.read_block(
                platform::linear_address(static_cast<std::uint32_t>(far_address)), bytes);
  switch (result) {
    case platform::MapResult::Mapped: return true;
    case platform::MapResult::NoImage:
      console.say("\aFatal: ZENK_MEMORY nicht gesetzt, Speicher des Terminals nicht erreichbar!\n");
      break;
    case platform::MapResult::CannotOpen:
      console.print(
          "\aFatal: Speicherabbild %s kann nicht ge\x94"
          "ffnet werden!\n",
          platform::FileName{services.memory.image_name()});
      break;
    case platform::MapResult::Outside:
      console.print(
          "\aFatal: Adresse %llu liegt au\xE1"
          "erhalb des Speicherabbilds %s!\n",
          static_cast<unsigned long long>(far_address),
          platform::FileName{services.memory.image_name()});
      break;
  }
  return false;
}

// Puts the block into the resident terminal's memory, or says why not: the
// memory then holds what it held before. A block that may hold passwords
// goes into no image of another user.
bool write_resident_block(Services& services, BlockView block, bool holds_passwords) {
  if (services.memory.write_block(block.bytes(), holds_passwords)) {
    return true;
  }
  services.console.print("\aFatal: Speicherabbild %s kann nicht geschrieben werden!\n",
                         services.memory.image_name().c_str());
  return false;
}

// Compiles into the program's own block. With -p the finished block is then
// written into the resident terminal's memory in one checked write, after
// the serial port rules and the probe: a read error, a refusal, a kill
// before that or a write that cannot be done whole leaves the terminal's
// memory as it was.
int compile(Services& services, DataFiles& files, const Options& options,
            std::optional<BlockView> resident) {
  RunState state;
  state.memory_mode = options.memory_mode ? 1 : 0;

  BlockView block = own_block();
  fill_defaults(block);
  TargetTable targets = bind_targets(block, state);
  CompileContext ctx{block, state, targets, services.console};
  IniReadResult read = read_ini_file(IniInputs{files, options.ini_name, options.par_name}, ctx);
  if (read.read_failed) return 1;  // the old parameter file stays as it was

  settle_serial_port(block, ctx.sink());
  probe_scc_card(block, services.console, services.ports, ctx.sink());
  if (options.tune_requests != 0) {
    services.console.flush();  // everything said so far is out before the pause
    play_tune(services.speaker);
  }

  bool written = true;
  if (resident) {
    written = write_resident_block(services, block, read.password_read);
  } else if (state.memory_mode == 0) {
    written = write_parameter_file(files, services.console, block, options.par_name,
                                   read.password_read, read.password_owner);
  }
  services.files.remove(kVideoFile);
  return read.ini_found && written ? 0 : 1;
}

// The installed program asked for a job on data files: the line the job
// gives when its input is missing, as the program always said it, then
// where it looked and how to set up a configuration folder. Nothing is read
// or written: as root the program would otherwise put SCC.PAR or
// TERMHELP.SCC into the installation's bindir.
int refuse_installed_home(Services& services, const Options& options, const std::string& home,
                          const InstalledProgram& installed) {
  platform::Console& console = services.console;
  if (options.job == Job::IndexHelp) {
    console.print("Helpfile %s nicht gefunden\n", "TERMHELP.SCC");
  } else {
    console.print("Parameterfile %s nicht gefunden\n", platform::FileName{options.ini_name});
  }
  console.print(
      "Hinweis: %s ist der Ordner des installierten Programms, kein Konfigurationsordner. "
      "Einrichten: mkdir ~/radio && cd ~/radio && ln -s %szenk zenk && cp %sSCC.INI . && "
      "./zenk\n",
      platform::FileName{home}, platform::FileName{home}, platform::FileName{installed.examples});
  return 1;
}

}  // namespace

void print_usage(platform::Console& console) {
  console.say("ZENK.EXE  erzeugt ein Vantrel Parameterfile aus SCC.INI\n\n");
  console.say("zenk -p<adresse>  legt Parameter direkt im Speicher ab\n");
  console.say("     -i<name>     Name des ASCII-Parameterfiles\n");
  console.say("     -o<name>     Name des Maschinen-Parameterfiles\n");
  console.say("     -d           Produziert ein in Bayern bekanntes Ger\x84usch\n");
  console.say("     -h           Indiziert das Terminal-Helpfile\n");
}

int run_program(std::vector<std::string> args, Services& services, const std::string& home,
                const InstalledProgram* installed) {
  DataFiles files(services.files, home);
  Options options = scan_options(args);
  const bool uses_data_files =
      options.job == Job::Compile || options.job == Job::EchoLines || options.job == Job::IndexHelp;
  if (installed && uses_data_files)
    return refuse_installed_home(services, options, home, *installed);

  std::optional<BlockView> resident;
  bool uses_block = options.job == Job::Compile || options.job == Job::EchoLines;
  if (uses_block && options.block_address) {
    resident = resident_copy();
    if (!read_resident_block(services, *options.block_address, *resident)) return 1;
  }

  switch (options.job) {
    case Job::Usage: print_usage(services.console); return 2;
    case Job::Help: print_usage(services.console); return 0;
    case Job::Version: services.console.say("zenk 1.0.0\n"); return 0;
    case Job::ListKeywords: list_keywords(services.console); return 0;
    case Job::IndexHelp: return index_help_file(files, services.console);
    case Job::EchoLines: {
      int status = echo_ini_lines(files, services.console, resident.value_or(own_block()),
                                  options.ini_name, options.par_name);
      // The parameter file loaded into the block may hold passwords.
      if (resident && !write_resident_block(services, *resident, true)) return 1;
      return status;
    }
    case Job::Compile: break;
  }
  return compile(services, files, options, resident);
}

}  // namespace zenk
