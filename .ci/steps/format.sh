#!/usr/bin/env bash
# Every C++ source and header is formatted as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/../.."
source .ci/packages.sh
need_packages clang-format:clang-format
clang-format --version
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "-- formatting checked"
