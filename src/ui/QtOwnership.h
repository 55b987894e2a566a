#pragma once

#include <memory>
#include <utility>

namespace vantrel {

/// Creates a Qt object owned by its parent: the parent deletes it with itself.
/// This is the one place where ownership passes from a smart pointer to Qt's
/// object tree.
template <class T, class Parent, class... Args>
T* MakeChild(Parent* parent, Args&&... args) {
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    object->setParent(parent);
    return object.release();
}

}  // namespace vantrel
