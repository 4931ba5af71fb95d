// Slots: one value per type, of types the runtime knows nothing of (the program's data files,
// say). The runtime keeps one set for the whole program and one for each thread, so that
// runtime/ stays free of the program's own types.
//
// Invariant: values are destroyed in the reverse order of their making, so one made from
// another (a thread's table handles from the program's store registry) goes first.
#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace rt {

class Slots {
public:
    Slots() = default;
    Slots(const Slots&) = delete;
    Slots& operator=(const Slots&) = delete;
    ~Slots() {
        while (!m_values.empty())
            m_values.pop_back();
    }

    // The value of type T, or null when there is none.
    template <typename T>
    T* find() const {
        for (const auto& [type, value] : m_values)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(value.get());
        return nullptr;
    }

    // The value of type T, made by make() (a std::unique_ptr<T>) when there is none yet.
    template <typename T, typename Make>
    T& findOrMake(Make&& make) {
        if (T* found = find<T>()) return *found;
        std::shared_ptr<T> made = make();
        T& value = *made;
        m_values.emplace_back(std::type_index(typeid(T)), std::move(made));
        return value;
    }

private:
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> m_values;
};

}  // namespace rt
