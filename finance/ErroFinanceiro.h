#pragma once
#include <stdexcept>

// A refusal of a finance writer, carrying the text the calling screen shows after its own
// sentence. Database failures come through as db::Error instead.
class ErroFinanceiro : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
