#include "data/PackedStream.h"

#include <benchmark/benchmark.h>
