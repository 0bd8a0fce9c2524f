#pragma once
// The collision part of an object set: its data and its ready flag. The flag
// is written by the tree-building thread and read by the queries on the GUI
// thread, hence atomic.

#include "CollisionData.h"

#include <atomic>
#include <memory>

struct CollisionSlot {
  CollisionSlot() = default;
  // Movable so that a list of object sets can be resized; only valid while no
  // tree is being built for this slot (sets are only resized when reading a
  // scene, before any set is built).
  CollisionSlot(CollisionSlot&& o) noexcept
      : data(std::move(o.data)), ready(o.ready.load(std::memory_order_relaxed)) {}
  CollisionSlot& operator=(CollisionSlot&& o) noexcept {
    data = std::move(o.data);
    ready.store(o.ready.load(std::memory_order_relaxed), std::memory_order_relaxed);
    return *this;
  }

  // A copy of an object set copies its records, never its built tree: the
  // copy starts without collision data.
  CollisionSlot(const CollisionSlot&) : CollisionSlot() {}
  CollisionSlot& operator=(const CollisionSlot& o) {
    if (this != &o) {
      data.reset();
      ready.store(false, std::memory_order_relaxed);
    }
    return *this;
  }

  // Created on demand so that sets that are never shown cost nothing.
  CollisionData& Data() {
    if (!data) data = std::make_unique<CollisionData>();
    return *data;
  }

  bool IsReady() const { return ready.load(std::memory_order_acquire); }

  // What the ray queries search: the built scene when ready, otherwise none
  // (every ray misses).
  RTCScene QueryScene() const { return IsReady() && data ? data->Scene() : nullptr; }

  std::unique_ptr<CollisionData> data;
  std::atomic<bool> ready{false};
};
