#!/usr/bin/env bash
# Every C++ source and header is formatted as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! command -v clang-format >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq clang-format >/dev/null
fi
clang-format --version
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "-- formatting checked"
