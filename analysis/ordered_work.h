// Independent items shared out among threads, each taken in order on the calling thread once
// solved: the ultimate sweep's angles, the design check's rows. Whatever the number of threads,
// the items are solved alike and taken in the same order, so the results are the same.
#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>

namespace flexiscan {

// Solves one item, writing its result where the caller will take it. What it changes while
// solving (a turned section, buffers) belongs to its worker alone.
using ItemSolver = std::function<void(std::size_t item)>;

struct OrderedWork {
  std::size_t items = 0;
  unsigned threads = 0;   // 0: one per core
  std::size_t block = 1;  // consecutive items a worker takes at a time
  // Called once on each worker's own thread (on the calling thread when one thread does all):
  // the worker's solver, with the working state it alone changes.
  std::function<ItemSolver()> start_worker;
  // Called on the calling thread, in item order, once the item is solved. May be empty.
  std::function<void(std::size_t item)> take;
};

// The number of threads asked for, or one per core for 0; at least 1.
unsigned ThreadsOrCores(unsigned threads);

// Solves every item and takes each in order; returns how many were taken. A requested `stop`
// is checked on the calling thread before each item is taken (the workers also solve no item
// after it): fewer items than asked are taken. An exception of a worker is thrown again on the
// calling thread, once every worker has ended.
std::size_t RunInOrder(const OrderedWork& work, std::stop_token stop = {});

}  // namespace flexiscan
