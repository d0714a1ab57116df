// Measures the compiler in-process: INI lines compiled per second and the
// allocations of a compile, on the benchmark's plain and hard INI files.
// Whole-process timings against a copy of the same input come from
// bench/figures.sh, which uses the two other modes:
//
//   zenk-bench [--lines N]
//   zenk-bench --inputs DIR      writes the inputs (see write_inputs)
//   zenk-bench --peak-rss CMD... runs CMD and prints its peak resident
//                                memory in KiB

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "bench/input_generator.h"
#include "block/keyword_table.h"
#include "block/parameter_block.h"
#include "compiler/ini_reader.h"
#include "platform/data_files.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/virtual_file_system.h"

namespace {

std::atomic<unsigned long> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

class CountingConsole final : public zenk::platform::Console {
 public:
  void write(std::string_view bytes) override { written += bytes.size(); }
  std::size_t written = 0;
};

[[noreturn]] void exec_child(const std::vector<std::string>& argv, const std::string& cwd,
                             bool traced) {
  if (traced) ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
  if (::chdir(cwd.c_str()) != 0) _exit(127);
  int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, 1);
  ::setenv("ZENK_PORTS", "none", 1);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  _exit(127);
}

// Peak resident memory of the program itself: read from the kernel when it
// is about to exit. (The rusage figure would include the pages of this
// benchmark, which the child carries until its exec.)
long peak_rss_kib(const std::vector<std::string>& argv, const std::string& cwd) {
  pid_t pid = ::fork();
  if (pid == 0) exec_child(argv, cwd, true);
  int status = 0;
  ::waitpid(pid, &status, 0);  // stopped at its exec
  if (!WIFSTOPPED(status)) return -1;
  ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT));
  ::ptrace(PTRACE_CONT, pid, nullptr, nullptr);
  long hwm = -1;
  while (::waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
    if ((status >> 8) == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      std::ifstream proc("/proc/" + std::to_string(pid) + "/status");
      std::string line;
      while (std::getline(proc, line)) {
        if (line.rfind("VmHWM:", 0) == 0) hwm = std::atol(line.c_str() + 6);
      }
    }
    int signal = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
    ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
  }
  return hwm;
}

// The inputs of the whole-process comparisons: the INI files side by side,
// each help file in a folder of its own, since the program always indexes
// the TERMHELP.SCC of its home directory.
void write_inputs(const std::filesystem::path& dir, unsigned lines) {
  namespace bench = zenk::bench;
  auto write = [&](const std::filesystem::path& name, const std::string& text) {
    std::filesystem::create_directories((dir / name).parent_path());
    std::ofstream(dir / name, std::ios::binary) << text;
  };
  write("SCC.INI", bench::generate_ini(lines, 1));
  write("HARD.INI", bench::generate_hard_ini(lines, 3));
  write("help/TERMHELP.SCC", bench::generate_help(399, 161, 2));
  write("help-refs/TERMHELP.SCC",
        bench::generate_help(399, 161, 4, bench::HelpShape::TwoReferences));
  write("help-long/TERMHELP.SCC", bench::generate_help(399, 54, 5, bench::HelpShape::LongLines));
  // lint's own inputs: an INI it finds nothing in, one line of 0.4 and one
  // of 1.6 MB (a finding for every 140 bytes), and 0.5 and 2 MiB of a
  // keyword set again on every line (a finding on every 10 bytes).
  write("CLEAN.INI", bench::generate_clean_ini(lines, 6));
  for (const auto& [name, size] : {std::pair{"LINE-0.4.INI", 400000}, {"LINE-1.6.INI", 1600000}}) {
    write(name, "PACLEN " + std::string(size, '9') + "\r\n");
  }
  for (const auto& [name, size] :
       {std::pair{"AGAIN-0.5.INI", 1u << 19}, {"AGAIN-2.INI", 2u << 20}}) {
    std::string again;
    while (again.size() + 10 <= size) again += "PACLEN 5\r\n";
    write(name, again);
  }
}

// Lines per second and allocations of the compile of one INI text, from
// memory, so only the compiler is timed.
void measure_compile(const char* name, const std::string& ini, unsigned lines) {
  zenk::platform::VirtualFileSystem fs;
  fs.add("/bench/SCC.INI", ini);
  zenk::DataFiles files(fs, "/bench/");
  CountingConsole console;
  const std::string ini_name = "SCC.INI", par_name = "SCC.PAR";
  auto compile_once = [&] {
    zenk::BlockView block = zenk::own_block();
    zenk::RunState state;
    zenk::fill_defaults(block);
    zenk::TargetTable targets = zenk::bind_targets(block, state);
    zenk::CompileContext ctx{block, state, targets, console};
    zenk::read_ini_file(zenk::IniInputs{files, ini_name, par_name}, ctx);
  };
  compile_once();
  unsigned long before = g_allocations;
  compile_once();
  unsigned long per_compile = g_allocations - before;
  const int rounds = 50;
  auto start = Clock::now();
  for (int i = 0; i < rounds; ++i) compile_once();
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf(
      "%-10s in-process compile %9.0f lines/s, %lu allocations a compile "
      "(%u lines, %zu bytes, %d rounds)\n",
      name, lines * rounds / seconds, per_compile, lines, ini.size(), rounds);
}

}  // namespace

int main(int argc, char** argv) {
  unsigned lines = 10000;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--lines" && i + 1 < argc) {
      lines = static_cast<unsigned>(std::atoi(argv[++i]));
    } else if (arg == "--inputs" && i + 1 < argc) {
      write_inputs(argv[i + 1], lines);
      return 0;
    } else if (arg == "--peak-rss" && i + 1 < argc) {
      long kib = peak_rss_kib(std::vector<std::string>(argv + i + 1, argv + argc), ".");
      if (kib < 0) return 1;
      std::printf("%ld\n", kib);
      return 0;
    } else {
      std::fprintf(stderr, "usage: zenk-bench [--lines N] | --inputs DIR | --peak-rss CMD...\n");
      return 2;
    }
  }
  measure_compile("SCC.INI", zenk::bench::generate_ini(lines, 1), lines);
  measure_compile("HARD.INI", zenk::bench::generate_hard_ini(lines, 3), lines);
  return 0;
}
