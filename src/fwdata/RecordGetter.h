// Getters that answer one expression of a firmware record.
#pragma once

// Defines Class::name(T* out), answering expr over the record r that reader loads.
#define RECORD_GETTER(Class, reader, Record, name, T, expr)                                                  \
    int Class::name(T* out) {                                                                                \
        return reader(out, [](const Record& r) { return expr; });                                            \
    }

// Defines Class::name(u8* out), answering the bit through the class's bit reader.
#define BIT_GETTER(Class, reader, name, bit)                                                                 \
    int Class::name(u8* out) {                                                                               \
        return reader(bit, out);                                                                             \
    }
