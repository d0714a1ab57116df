// Measures the compiler: INI lines compiled per second in-process, the
// allocations of the per-line path, and the whole program against a plain
// copy of the same input file, with peak resident memory of each.
//
//   zenk-bench [--runs N] [--lines N] [path/to/zenk]
//   zenk-bench --inputs DIR     only writes the two input files into DIR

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
#include "platform/process.h"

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
  ::execv(args[0], args.data());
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

double run_process(const std::vector<std::string>& argv, const std::string& cwd) {
  auto start = Clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    exec_child(argv, cwd, false);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Comparison {
  double median_a, median_b, ratio;
  long rss_a, rss_b;
};

// Runs A and B in turn, so a drift of the machine hits both alike.
Comparison compare(const std::vector<std::string>& a, const std::vector<std::string>& b,
                   const std::string& cwd, int runs) {
  run_process(a, cwd);
  run_process(b, cwd);
  std::vector<double> ta, tb, ratios;
  long rss_a = peak_rss_kib(a, cwd), rss_b = peak_rss_kib(b, cwd);
  for (int i = 0; i < runs; ++i) {
    double seconds_a = run_process(a, cwd);
    double seconds_b = run_process(b, cwd);
    ta.push_back(seconds_a);
    tb.push_back(seconds_b);
    ratios.push_back(seconds_a / seconds_b);
  }
  return {median(ta), median(tb), median(ratios), rss_a, rss_b};
}

void print_comparison(const char* name, const Comparison& c) {
  std::printf("%-22s %9.2f ms   cp %7.2f ms   ratio %5.2f   peak RSS %6ld KiB (cp %ld KiB, %+ld KiB)\n",
              name, c.median_a * 1e3, c.median_b * 1e3, c.ratio, c.rss_a, c.rss_b,
              c.rss_a - c.rss_b);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 21;
  unsigned lines = 10000;
  std::string zenk_path, inputs_dir;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
    else if (arg == "--lines" && i + 1 < argc) lines = static_cast<unsigned>(std::atoi(argv[++i]));
    else if (arg == "--inputs" && i + 1 < argc) inputs_dir = argv[++i];
    else zenk_path = arg;
  }
  if (zenk_path.empty()) {
    zenk_path = (std::filesystem::path(zenk::platform::find_home_directory(argv[0])) / "zenk").string();
  }

  const std::string ini = zenk::bench::generate_ini(lines, 1);
  const std::string help = zenk::bench::generate_help(399, 161, 2);
  if (!inputs_dir.empty()) {
    std::ofstream(inputs_dir + "/SCC.INI", std::ios::binary) << ini;
    std::ofstream(inputs_dir + "/TERMHELP.SCC", std::ios::binary) << help;
    return 0;
  }

  // In-process: compile from memory, so only the compiler is timed.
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
  std::printf("in-process compile     %9.0f lines/s (%u lines, %d rounds)\n",
              lines * rounds / seconds, lines, rounds);
  std::printf("allocations            %lu per compile of %u lines (the file's stream, not per line)\n",
              per_compile, lines);

  // Whole process against cp of the same input.
  char pattern[] = "/tmp/zenk-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  const std::string dir = pattern;
  std::filesystem::copy_file(zenk_path, dir + "/zenk");
  std::ofstream(dir + "/SCC.INI", std::ios::binary) << ini;
  std::ofstream(dir + "/TERMHELP.SCC", std::ios::binary) << help;

  const std::string zenk = dir + "/zenk";
  print_comparison("zenk (compile)",
                   compare({zenk}, {"/bin/cp", dir + "/SCC.INI", dir + "/copy.ini"}, dir, runs));
  print_comparison("zenk -h (help index)",
                   compare({zenk, "-h"}, {"/bin/cp", dir + "/TERMHELP.SCC", dir + "/copy.scc"}, dir,
                           runs));
  std::printf("inputs: SCC.INI %zu bytes, TERMHELP.SCC %zu bytes, %d runs each\n", ini.size(),
              help.size(), runs);
  std::filesystem::remove_all(dir);
  return 0;
}
