// Element-wise conversion of an Array or a packed array value into an Array or another packed array.
#pragma once

class Variant;

// TTarget is Array or one of the ten packed array types. The result never shares the source's data;
// an unconvertible source gives an empty result and an unconvertible element the element's neutral value.
template <typename TTarget>
TTarget convert_array(const Variant &p_source);
