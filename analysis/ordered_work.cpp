#include "analysis/ordered_work.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace flexiscan {

namespace {

// What the threads share: the next block to solve, which blocks are done, and the first
// exception of a worker.
struct Progress {
  std::size_t items = 0, block = 1, blocks = 0;
  std::atomic<std::size_t> next_block{0};
  std::atomic<bool> abandoned{false};  // the calling thread takes no further item
  std::mutex mutex;
  std::condition_variable block_done;
  std::vector<char> done;  // per block, under the mutex
  std::exception_ptr failure;
};

// Solves the next free block, if any is left; false when none is.
bool SolveNextBlock(Progress& progress, const ItemSolver& solve, const std::stop_token& stop) {
  const std::size_t b = progress.next_block++;
  if (b >= progress.blocks) return false;
  const std::size_t end = std::min(progress.items, (b + 1) * progress.block);
  for (std::size_t i = b * progress.block; i < end; ++i) {
    if (stop.stop_requested() || progress.abandoned) break;
    solve(i);
  }
  {
    const std::lock_guard lock(progress.mutex);
    progress.done[b] = 1;
  }
  progress.block_done.notify_one();
  return true;
}

void RunWorker(Progress& progress, const OrderedWork& work, const std::stop_token& stop) {
  try {
    const ItemSolver solve = work.start_worker();
    while (SolveNextBlock(progress, solve, stop)) {
    }
  } catch (...) {
    // An exception must not leave a worker's thread: that would end the process.
    progress.abandoned = true;
    {
      const std::lock_guard lock(progress.mutex);
      if (!progress.failure) progress.failure = std::current_exception();
    }
    progress.block_done.notify_one();
  }
}

// Whatever way the calling thread leaves (a stop, a worker's exception, an exception of its
// own), the workers solve no further item, so that joining them is quick.
struct AbandonOnExit {
  std::atomic<bool>& abandoned;
  ~AbandonOnExit() { abandoned = true; }
};

}  // namespace

unsigned ThreadsOrCores(unsigned threads) {
  if (threads == 0) threads = std::thread::hardware_concurrency();
  return std::max(1u, threads);
}

std::size_t RunInOrder(const OrderedWork& work, std::stop_token stop) {
  if (work.items == 0) return 0;
  Progress progress;
  progress.items = work.items;
  progress.block = std::max<std::size_t>(1, work.block);
  progress.blocks = (work.items + progress.block - 1) / progress.block;
  progress.done.assign(progress.blocks, 0);
  const auto threads =
      static_cast<unsigned>(std::min<std::size_t>(ThreadsOrCores(work.threads), progress.blocks));

  // The calling thread is one of the threads: between its own blocks it takes, in order,
  // every item whose block is done, and once no block is left it waits for the others. The
  // blocks are handed out in order as threads become free, so however uneven the items are,
  // the items to take are soon done.
  std::size_t taken = 0;
  {
    std::vector<std::jthread> workers;  // joined on leaving, after the guard below
    const AbandonOnExit guard{progress.abandoned};
    for (unsigned w = 1; w < threads; ++w)
      workers.emplace_back([&] { RunWorker(progress, work, stop); });
    const ItemSolver solve = work.start_worker();
    bool blocks_left = true;
    while (taken < work.items) {
      {
        std::unique_lock lock(progress.mutex);
        const auto ready = [&] { return progress.done[taken / progress.block] != 0; };
        if (!blocks_left)
          progress.block_done.wait(lock, [&] { return ready() || progress.failure; });
        if (progress.failure) break;
        if (!ready()) {
          lock.unlock();
          blocks_left = SolveNextBlock(progress, solve, stop);
          continue;
        }
      }
      // Every item of the block: a block is only marked done once all of it is solved.
      const std::size_t end = std::min(work.items, (taken / progress.block + 1) * progress.block);
      for (; taken < end && !stop.stop_requested(); ++taken)
        if (work.take) work.take(taken);
      if (stop.stop_requested()) break;
    }
  }
  if (progress.failure) std::rethrow_exception(progress.failure);
  return taken;
}

}  // namespace flexiscan
