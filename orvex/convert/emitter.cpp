/*
 * Both constructors set one stream pointer, to the emitter's own file or to the caller's stream,
 * which must outlive the emitter.
 */
#include "orvex/convert/emitter.h"

namespace ORVEX {

Emitter_abstract_text::Emitter_abstract_text(const std::string &file_name, const Element_selection *selection)
    : Emitter_abstract(selection), own_stream(file_name), stream(&own_stream) {}

Emitter_abstract_text::Emitter_abstract_text(std::istream &caller_stream, const Element_selection *selection)
    : Emitter_abstract(selection), stream(&caller_stream) {}

}  // namespace ORVEX
