#!/bin/sh
# Packs every file of the importer library's model collection that the
# importer claims to read, one minimal description per file, with the built
# packer, and reports per file: packed, refused (with a message naming the
# file) or crashed; then the building files (IFC) of the collection and of
# the test fixtures apart, with the reader that read each and the elements
# it kept. Too long for CI (which runs a table of representative
# files); run it by hand after changes to the packer:
#   scripts/pack-corpus.sh [BUILD_DIR]
# The table goes to BUILD_DIR/pack-corpus.tsv.
set -eu
build=${1:-build}
cmake --build "$build" --target pack_corpus_tests tessarine-pack
exec "$build/tests/tools/pack_corpus_tests" --gtest_also_run_disabled_tests \
  --gtest_filter='Corpus.DISABLED_EveryFileTheImporterReads'
