// Fields by name, for the simulator and the tests: each game class has one small table of
// its fields, built once. Values print the way the simulator's `print` shows them.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ui.h"

namespace engine {

struct Value {
    enum Kind { Bool, Int, Float, Text, Shown, Json } kind = Int;
    bool b = false;
    std::int64_t i = 0;
    float f = 0;
    std::string s;  // Text: the text itself; Json: the printed form

    static Value ofBool(bool v) { Value x; x.kind = Bool; x.b = v; return x; }
    static Value ofInt(std::int64_t v) { Value x; x.kind = Int; x.i = v; return x; }
    static Value ofFloat(float v) { Value x; x.kind = Float; x.f = v; return x; }
    static Value ofText(std::string v) { Value x; x.kind = Text; x.s = std::move(v); return x; }
    static Value ofShown(bool v) { Value x; x.kind = Shown; x.b = v; return x; }
    static Value ofJson(std::string v) { Value x; x.kind = Json; x.s = std::move(v); return x; }
};

// The shortest decimal form that reads back to the same float32.
std::string formatFloat(float v);
std::string jsonQuote(const std::string& s);
std::string formatValue(const Value& v);
// A number as a person writes one: an optional minus, digits with an optional fraction,
// an optional exponent ("12", "-0.5", "1e-3"); no sign "+", no hexadecimal ("0x10",
// "0x1p4"), no "inf" or "nan", no spaces.
bool isPlainDecimal(const std::string& token);
// Reads a token written as `print` prints it, as a value of the same kind as `like`;
// numbers in plain decimal only.
bool parseValueLike(const Value& like, const std::string& token, Value& out);
// Compares with == != < <= > >=; floats compare equal within 1e-4. False with `ok`
// cleared when the operator does not apply to the kind.
bool compareValues(const Value& actual, const std::string& op, const Value& expected, bool& ok);

struct FieldAccess {
    std::string name;
    std::function<Value()> get;
    std::function<bool(const Value&)> set;  // empty for fields that cannot be set
    // What a whole-number field can hold: a value outside it is refused, not wrapped round.
    std::int64_t least = std::numeric_limits<std::int32_t>::min();
    std::int64_t most = std::numeric_limits<std::int32_t>::max();
};

// A field of the class-wide state, bound to its variable.
template <class V>
FieldAccess globalField(std::string name, V* var) {
    FieldAccess a;
    a.name = std::move(name);
    if constexpr (std::is_same_v<V, bool>) {
        a.get = [var] { return Value::ofBool(*var); };
        a.set = [var](const Value& v) { *var = v.b; return true; };
    } else if constexpr (std::is_same_v<V, float>) {
        a.get = [var] { return Value::ofFloat(*var); };
        a.set = [var](const Value& v) { *var = v.f; return true; };
    } else if constexpr (std::is_same_v<V, std::string>) {
        a.get = [var] { return Value::ofText(*var); };
        a.set = [var](const Value& v) { *var = v.s; return true; };
    } else {
        a.get = [var] { return Value::ofInt(*var); };
        a.set = [var](const Value& v) { *var = static_cast<V>(v.i); return true; };
        a.least = static_cast<std::int64_t>(std::numeric_limits<V>::min());
        a.most = std::numeric_limits<V>::max() > std::numeric_limits<std::int64_t>::max()
                     ? std::numeric_limits<std::int64_t>::max()
                     : static_cast<std::int64_t>(std::numeric_limits<V>::max());
    }
    return a;
}

// Per-object fields of a component class, by member pointer.
template <class T>
struct FieldTable {
    using Member = std::variant<bool T::*, std::int32_t T::*, float T::*, std::string T::*, Object* T::*,
                                Text* T::*, Slider* T::*, Button* T::*, Vec3 T::*, std::vector<std::int32_t> T::*,
                                std::vector<Object*> T::*, PoolList<Object*> T::*>;
    std::vector<std::pair<std::string, Member>> entries;

    FieldTable& add(std::string name, Member m) {
        entries.emplace_back(std::move(name), m);
        return *this;
    }

    static std::string objectJson(const Object* o) {
        if (!o) return "null";
        return o->active() ? "\"shown\"" : "\"hidden\"";
    }

    static Value read(T& c, const Member& m) {
        return std::visit(
            [&c](auto ptr) -> Value {
                using F = std::remove_cvref_t<decltype(c.*ptr)>;
                const F& f = c.*ptr;
                if constexpr (std::is_same_v<F, bool>) return Value::ofBool(f);
                else if constexpr (std::is_same_v<F, std::int32_t>) return Value::ofInt(f);
                else if constexpr (std::is_same_v<F, float>) return Value::ofFloat(f);
                else if constexpr (std::is_same_v<F, std::string>) return Value::ofText(f);
                else if constexpr (std::is_same_v<F, Object*>) return Value::ofShown(f && f->active());
                else if constexpr (std::is_same_v<F, Text*>) return Value::ofText(f ? f->text() : "");
                else if constexpr (std::is_same_v<F, Slider*>) return Value::ofFloat(f ? f->value() : 0.0f);
                else if constexpr (std::is_same_v<F, Button*>) return Value::ofShown(f && f->object().active());
                else if constexpr (std::is_same_v<F, Vec3>)
                    return Value::ofJson("[" + formatFloat(f.x) + "," + formatFloat(f.y) + "," + formatFloat(f.z) + "]");
                else if constexpr (std::is_same_v<F, std::vector<std::int32_t>>) {
                    std::string s = "[";
                    for (std::size_t i = 0; i < f.size(); ++i) s += (i ? "," : "") + std::to_string(f[i]);
                    return Value::ofJson(s + "]");
                } else {
                    std::string s = "[";
                    for (std::size_t i = 0; i < f.size(); ++i) s += (i ? "," : "") + objectJson(f[i]);
                    return Value::ofJson(s + "]");
                }
            },
            m);
    }

    static bool write(T& c, const Member& m, const Value& v) {
        return std::visit(
            [&](auto ptr) -> bool {
                using F = std::remove_cvref_t<decltype(c.*ptr)>;
                F& f = c.*ptr;
                if constexpr (std::is_same_v<F, bool>) f = v.b;
                else if constexpr (std::is_same_v<F, std::int32_t>) f = static_cast<std::int32_t>(v.i);
                else if constexpr (std::is_same_v<F, float>) f = v.f;
                else if constexpr (std::is_same_v<F, std::string>) f = v.s;
                else if constexpr (std::is_same_v<F, Object*>) { if (!f) return false; f->setShown(v.b); }
                else if constexpr (std::is_same_v<F, Text*>) { if (!f) return false; f->setText(v.s); }
                else if constexpr (std::is_same_v<F, Slider*>) { if (!f) return false; f->setValue(v.f); }
                else return false;
                return true;
            },
            m);
    }

    // Accessors that look the component up each time through `find`.
    std::vector<FieldAccess> bind(const std::string& className, std::function<T*()> find) const {
        std::vector<FieldAccess> out;
        for (auto& [name, m] : entries) {
            FieldAccess a;
            a.name = className + "." + name;
            Member mm = m;
            a.get = [find, mm]() -> Value {
                T* c = find();
                if (!c) return Value::ofJson("null");
                return read(*c, mm);
            };
            a.set = [find, mm](const Value& v) {
                T* c = find();
                return c && write(*c, mm, v);
            };
            out.push_back(std::move(a));
        }
        return out;
    }
};

}  // namespace engine

namespace engine {

// Public operations of a component class by name, as a bound control calls them; `arg` is
// the argument of operations that take one.
template <class T>
struct OpTable {
    struct Op {
        std::string name;
        bool takesArg;
        std::function<void(T&, int)> call;
    };
    std::vector<Op> ops;
    OpTable& add(std::string name, std::function<void(T&)> f) {
        ops.push_back({std::move(name), false, [f](T& t, int) { f(t); }});
        return *this;
    }
    OpTable& addWithArg(std::string name, std::function<void(T&, int)> f) {
        ops.push_back({std::move(name), true, std::move(f)});
        return *this;
    }
};

}  // namespace engine
