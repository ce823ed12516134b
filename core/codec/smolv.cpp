// SmolvCodec: the SMOL-V instruction encoding with its per-opcode operand table.
#include "core/codec/smolv.h"

#include "core/templates/local_vector.h"

#include <cstring>

namespace {

constexpr uint32_t SPIRV_MAGIC = 0x07230203;
constexpr uint32_t SMOLV_MAGIC = 0x534D4F4C;
constexpr uint32_t SMOLV_ENCODING_VERSION = 1;
constexpr uint32_t SPIRV_VERSION_MIN = 0x10000;
constexpr uint32_t SPIRV_VERSION_MAX = 0x10600;
constexpr size_t SPIRV_HEADER_WORDS = 5;
constexpr size_t SMOLV_HEADER_BYTES = 24;
// The packed instruction word keeps 16 bits of length.
constexpr uint32_t MAX_PACKED_LENGTH = 0xFFFF;

enum SpirvOp : uint32_t {
	OP_SOURCE_CONTINUED = 2,
	OP_LINE = 8,
	OP_NAME = 5,
	OP_VECTOR_SHUFFLE_COMPACT = 13,
	OP_LOAD = 61,
	OP_ACCESS_CHAIN = 65,
	OP_DECORATE = 71,
	OP_MEMBER_DECORATE = 72,
	OP_VECTOR_SHUFFLE = 79,
	OP_NO_LINE = 317,
	OP_MODULE_PROCESSED = 330,
};

constexpr uint32_t DECORATION_OFFSET = 35;

// How each opcode's operands are written: a result id (as a delta from the previous result), a type
// id (as a varint), how many of the next operands are ids written as deltas from the result (9:
// all of them), and whether the remaining operands are varints rather than raw words.
struct OpData {
	uint8_t has_result;
	uint8_t has_type;
	uint8_t delta_from_result;
	uint8_t varint_rest;
};

constexpr OpData op_table[] = {
	{ 0, 0, 0, 0 }, // 0 Nop
	{ 1, 1, 0, 0 }, // 1 Undef
	{ 0, 0, 0, 0 }, // 2 SourceContinued
	{ 0, 0, 0, 0 }, // 3 Source
	{ 0, 0, 0, 0 }, // 4 SourceExtension
	{ 0, 0, 1, 0 }, // 5 Name
	{ 0, 0, 1, 0 }, // 6 MemberName
	{ 1, 0, 0, 0 }, // 7 String
	{ 0, 0, 1, 1 }, // 8 Line
	{ 1, 1, 0, 0 }, // 9 #9
	{ 0, 0, 0, 0 }, // 10 Extension
	{ 1, 0, 0, 0 }, // 11 ExtInstImport
	{ 1, 1, 1, 1 }, // 12 ExtInst
	{ 1, 1, 2, 1 }, // 13 VectorShuffleCompact (free in SPIR-V)
	{ 0, 0, 0, 1 }, // 14 MemoryModel
	{ 0, 0, 0, 0 }, // 15 EntryPoint
	{ 0, 0, 1, 1 }, // 16 ExecutionMode
	{ 0, 0, 0, 1 }, // 17 Capability
	{ 1, 1, 0, 0 }, // 18 #18
	{ 1, 0, 0, 0 }, // 19 TypeVoid
	{ 1, 0, 0, 0 }, // 20 TypeBool
	{ 1, 0, 0, 1 }, // 21 TypeInt
	{ 1, 0, 0, 1 }, // 22 TypeFloat
	{ 1, 0, 1, 1 }, // 23 TypeVector
	{ 1, 0, 1, 1 }, // 24 TypeMatrix
	{ 1, 0, 1, 1 }, // 25 TypeImage
	{ 1, 0, 0, 0 }, // 26 TypeSampler
	{ 1, 0, 1, 0 }, // 27 TypeSampledImage
	{ 1, 0, 2, 0 }, // 28 TypeArray
	{ 1, 0, 1, 0 }, // 29 TypeRuntimeArray
	{ 1, 0, 9, 0 }, // 30 TypeStruct
	{ 1, 0, 0, 0 }, // 31 TypeOpaque
	{ 1, 0, 0, 1 }, // 32 TypePointer
	{ 1, 0, 9, 0 }, // 33 TypeFunction
	{ 1, 0, 0, 0 }, // 34 TypeEvent
	{ 1, 0, 0, 0 }, // 35 TypeDeviceEvent
	{ 1, 0, 0, 0 }, // 36 TypeReserveId
	{ 1, 0, 0, 0 }, // 37 TypeQueue
	{ 1, 0, 0, 1 }, // 38 TypePipe
	{ 0, 0, 1, 1 }, // 39 TypeForwardPointer
	{ 1, 1, 0, 0 }, // 40 #40
	{ 1, 1, 0, 0 }, // 41 ConstantTrue
	{ 1, 1, 0, 0 }, // 42 ConstantFalse
	{ 1, 1, 0, 0 }, // 43 Constant
	{ 1, 1, 9, 0 }, // 44 ConstantComposite
	{ 1, 1, 0, 1 }, // 45 ConstantSampler
	{ 1, 1, 0, 0 }, // 46 ConstantNull
	{ 1, 1, 0, 0 }, // 47 #47
	{ 1, 1, 0, 0 }, // 48 SpecConstantTrue
	{ 1, 1, 0, 0 }, // 49 SpecConstantFalse
	{ 1, 1, 0, 0 }, // 50 SpecConstant
	{ 1, 1, 9, 0 }, // 51 SpecConstantComposite
	{ 1, 1, 0, 1 }, // 52 SpecConstantOp
	{ 1, 1, 0, 0 }, // 53 #53
	{ 1, 1, 0, 1 }, // 54 Function
	{ 1, 1, 0, 0 }, // 55 FunctionParameter
	{ 0, 0, 0, 0 }, // 56 FunctionEnd
	{ 1, 1, 9, 0 }, // 57 FunctionCall
	{ 1, 1, 0, 0 }, // 58 #58
	{ 1, 1, 0, 1 }, // 59 Variable
	{ 1, 1, 3, 0 }, // 60 ImageTexelPointer
	{ 1, 1, 1, 1 }, // 61 Load
	{ 0, 0, 2, 1 }, // 62 Store
	{ 0, 0, 2, 1 }, // 63 CopyMemory
	{ 0, 0, 3, 1 }, // 64 CopyMemorySized
	{ 1, 1, 9, 0 }, // 65 AccessChain
	{ 1, 1, 9, 0 }, // 66 InBoundsAccessChain
	{ 1, 1, 9, 0 }, // 67 PtrAccessChain
	{ 1, 1, 1, 1 }, // 68 ArrayLength
	{ 1, 1, 1, 0 }, // 69 GenericPtrMemSemantics
	{ 1, 1, 9, 0 }, // 70 InBoundsPtrAccessChain
	{ 0, 0, 0, 1 }, // 71 Decorate
	{ 0, 0, 0, 1 }, // 72 MemberDecorate
	{ 1, 0, 0, 0 }, // 73 DecorationGroup
	{ 0, 0, 9, 0 }, // 74 GroupDecorate
	{ 0, 0, 1, 1 }, // 75 GroupMemberDecorate
	{ 1, 1, 0, 0 }, // 76 #76
	{ 1, 1, 2, 0 }, // 77 VectorExtractDynamic
	{ 1, 1, 3, 0 }, // 78 VectorInsertDynamic
	{ 1, 1, 2, 1 }, // 79 VectorShuffle
	{ 1, 1, 9, 0 }, // 80 CompositeConstruct
	{ 1, 1, 1, 1 }, // 81 CompositeExtract
	{ 1, 1, 2, 1 }, // 82 CompositeInsert
	{ 1, 1, 1, 0 }, // 83 CopyObject
	{ 1, 1, 1, 0 }, // 84 Transpose
	{ 1, 1, 0, 0 }, // 85 #85
	{ 1, 1, 2, 0 }, // 86 SampledImage
	{ 1, 1, 2, 1 }, // 87 ImageSampleImplicitLod
	{ 1, 1, 2, 1 }, // 88 ImageSampleExplicitLod
	{ 1, 1, 3, 1 }, // 89 ImageSampleDrefImplicitLod
	{ 1, 1, 3, 1 }, // 90 ImageSampleDrefExplicitLod
	{ 1, 1, 2, 1 }, // 91 ImageSampleProjImplicitLod
	{ 1, 1, 2, 1 }, // 92 ImageSampleProjExplicitLod
	{ 1, 1, 3, 1 }, // 93 ImageSampleProjDrefImplicitLod
	{ 1, 1, 3, 1 }, // 94 ImageSampleProjDrefExplicitLod
	{ 1, 1, 2, 1 }, // 95 ImageFetch
	{ 1, 1, 3, 1 }, // 96 ImageGather
	{ 1, 1, 3, 1 }, // 97 ImageDrefGather
	{ 1, 1, 2, 1 }, // 98 ImageRead
	{ 0, 0, 3, 1 }, // 99 ImageWrite
	{ 1, 1, 1, 0 }, // 100 Image
	{ 1, 1, 1, 0 }, // 101 ImageQueryFormat
	{ 1, 1, 1, 0 }, // 102 ImageQueryOrder
	{ 1, 1, 2, 0 }, // 103 ImageQuerySizeLod
	{ 1, 1, 1, 0 }, // 104 ImageQuerySize
	{ 1, 1, 2, 0 }, // 105 ImageQueryLod
	{ 1, 1, 1, 0 }, // 106 ImageQueryLevels
	{ 1, 1, 1, 0 }, // 107 ImageQuerySamples
	{ 1, 1, 0, 0 }, // 108 #108
	{ 1, 1, 1, 0 }, // 109 ConvertFToU
	{ 1, 1, 1, 0 }, // 110 ConvertFToS
	{ 1, 1, 1, 0 }, // 111 ConvertSToF
	{ 1, 1, 1, 0 }, // 112 ConvertUToF
	{ 1, 1, 1, 0 }, // 113 UConvert
	{ 1, 1, 1, 0 }, // 114 SConvert
	{ 1, 1, 1, 0 }, // 115 FConvert
	{ 1, 1, 1, 0 }, // 116 QuantizeToF16
	{ 1, 1, 1, 0 }, // 117 ConvertPtrToU
	{ 1, 1, 1, 0 }, // 118 SatConvertSToU
	{ 1, 1, 1, 0 }, // 119 SatConvertUToS
	{ 1, 1, 1, 0 }, // 120 ConvertUToPtr
	{ 1, 1, 1, 0 }, // 121 PtrCastToGeneric
	{ 1, 1, 1, 0 }, // 122 GenericCastToPtr
	{ 1, 1, 1, 1 }, // 123 GenericCastToPtrExplicit
	{ 1, 1, 1, 0 }, // 124 Bitcast
	{ 1, 1, 0, 0 }, // 125 #125
	{ 1, 1, 1, 0 }, // 126 SNegate
	{ 1, 1, 1, 0 }, // 127 FNegate
	{ 1, 1, 2, 0 }, // 128 IAdd
	{ 1, 1, 2, 0 }, // 129 FAdd
	{ 1, 1, 2, 0 }, // 130 ISub
	{ 1, 1, 2, 0 }, // 131 FSub
	{ 1, 1, 2, 0 }, // 132 IMul
	{ 1, 1, 2, 0 }, // 133 FMul
	{ 1, 1, 2, 0 }, // 134 UDiv
	{ 1, 1, 2, 0 }, // 135 SDiv
	{ 1, 1, 2, 0 }, // 136 FDiv
	{ 1, 1, 2, 0 }, // 137 UMod
	{ 1, 1, 2, 0 }, // 138 SRem
	{ 1, 1, 2, 0 }, // 139 SMod
	{ 1, 1, 2, 0 }, // 140 FRem
	{ 1, 1, 2, 0 }, // 141 FMod
	{ 1, 1, 2, 0 }, // 142 VectorTimesScalar
	{ 1, 1, 2, 0 }, // 143 MatrixTimesScalar
	{ 1, 1, 2, 0 }, // 144 VectorTimesMatrix
	{ 1, 1, 2, 0 }, // 145 MatrixTimesVector
	{ 1, 1, 2, 0 }, // 146 MatrixTimesMatrix
	{ 1, 1, 2, 0 }, // 147 OuterProduct
	{ 1, 1, 2, 0 }, // 148 Dot
	{ 1, 1, 2, 0 }, // 149 IAddCarry
	{ 1, 1, 2, 0 }, // 150 ISubBorrow
	{ 1, 1, 2, 0 }, // 151 UMulExtended
	{ 1, 1, 2, 0 }, // 152 SMulExtended
	{ 1, 1, 0, 0 }, // 153 #153
	{ 1, 1, 1, 0 }, // 154 Any
	{ 1, 1, 1, 0 }, // 155 All
	{ 1, 1, 1, 0 }, // 156 IsNan
	{ 1, 1, 1, 0 }, // 157 IsInf
	{ 1, 1, 1, 0 }, // 158 IsFinite
	{ 1, 1, 1, 0 }, // 159 IsNormal
	{ 1, 1, 1, 0 }, // 160 SignBitSet
	{ 1, 1, 2, 0 }, // 161 LessOrGreater
	{ 1, 1, 2, 0 }, // 162 Ordered
	{ 1, 1, 2, 0 }, // 163 Unordered
	{ 1, 1, 2, 0 }, // 164 LogicalEqual
	{ 1, 1, 2, 0 }, // 165 LogicalNotEqual
	{ 1, 1, 2, 0 }, // 166 LogicalOr
	{ 1, 1, 2, 0 }, // 167 LogicalAnd
	{ 1, 1, 1, 0 }, // 168 LogicalNot
	{ 1, 1, 3, 0 }, // 169 Select
	{ 1, 1, 2, 0 }, // 170 IEqual
	{ 1, 1, 2, 0 }, // 171 INotEqual
	{ 1, 1, 2, 0 }, // 172 UGreaterThan
	{ 1, 1, 2, 0 }, // 173 SGreaterThan
	{ 1, 1, 2, 0 }, // 174 UGreaterThanEqual
	{ 1, 1, 2, 0 }, // 175 SGreaterThanEqual
	{ 1, 1, 2, 0 }, // 176 ULessThan
	{ 1, 1, 2, 0 }, // 177 SLessThan
	{ 1, 1, 2, 0 }, // 178 ULessThanEqual
	{ 1, 1, 2, 0 }, // 179 SLessThanEqual
	{ 1, 1, 2, 0 }, // 180 FOrdEqual
	{ 1, 1, 2, 0 }, // 181 FUnordEqual
	{ 1, 1, 2, 0 }, // 182 FOrdNotEqual
	{ 1, 1, 2, 0 }, // 183 FUnordNotEqual
	{ 1, 1, 2, 0 }, // 184 FOrdLessThan
	{ 1, 1, 2, 0 }, // 185 FUnordLessThan
	{ 1, 1, 2, 0 }, // 186 FOrdGreaterThan
	{ 1, 1, 2, 0 }, // 187 FUnordGreaterThan
	{ 1, 1, 2, 0 }, // 188 FOrdLessThanEqual
	{ 1, 1, 2, 0 }, // 189 FUnordLessThanEqual
	{ 1, 1, 2, 0 }, // 190 FOrdGreaterThanEqual
	{ 1, 1, 2, 0 }, // 191 FUnordGreaterThanEqual
	{ 1, 1, 0, 0 }, // 192 #192
	{ 1, 1, 0, 0 }, // 193 #193
	{ 1, 1, 2, 0 }, // 194 ShiftRightLogical
	{ 1, 1, 2, 0 }, // 195 ShiftRightArithmetic
	{ 1, 1, 2, 0 }, // 196 ShiftLeftLogical
	{ 1, 1, 2, 0 }, // 197 BitwiseOr
	{ 1, 1, 2, 0 }, // 198 BitwiseXor
	{ 1, 1, 2, 0 }, // 199 BitwiseAnd
	{ 1, 1, 1, 0 }, // 200 Not
	{ 1, 1, 4, 0 }, // 201 BitFieldInsert
	{ 1, 1, 3, 0 }, // 202 BitFieldSExtract
	{ 1, 1, 3, 0 }, // 203 BitFieldUExtract
	{ 1, 1, 1, 0 }, // 204 BitReverse
	{ 1, 1, 1, 0 }, // 205 BitCount
	{ 1, 1, 0, 0 }, // 206 #206
	{ 1, 1, 1, 0 }, // 207 DPdx
	{ 1, 1, 1, 0 }, // 208 DPdy
	{ 1, 1, 1, 0 }, // 209 Fwidth
	{ 1, 1, 1, 0 }, // 210 DPdxFine
	{ 1, 1, 1, 0 }, // 211 DPdyFine
	{ 1, 1, 1, 0 }, // 212 FwidthFine
	{ 1, 1, 1, 0 }, // 213 DPdxCoarse
	{ 1, 1, 1, 0 }, // 214 DPdyCoarse
	{ 1, 1, 1, 0 }, // 215 FwidthCoarse
	{ 1, 1, 0, 0 }, // 216 #216
	{ 1, 1, 0, 0 }, // 217 #217
	{ 0, 0, 0, 0 }, // 218 EmitVertex
	{ 0, 0, 0, 0 }, // 219 EndPrimitive
	{ 0, 0, 1, 0 }, // 220 EmitStreamVertex
	{ 0, 0, 1, 0 }, // 221 EndStreamPrimitive
	{ 1, 1, 0, 0 }, // 222 #222
	{ 1, 1, 0, 0 }, // 223 #223
	{ 0, 0, 3, 0 }, // 224 ControlBarrier
	{ 0, 0, 2, 0 }, // 225 MemoryBarrier
	{ 1, 1, 0, 0 }, // 226 #226
	{ 1, 1, 3, 0 }, // 227 AtomicLoad
	{ 0, 0, 4, 0 }, // 228 AtomicStore
	{ 1, 1, 4, 0 }, // 229 AtomicExchange
	{ 1, 1, 6, 0 }, // 230 AtomicCompareExchange
	{ 1, 1, 6, 0 }, // 231 AtomicCompareExchangeWeak
	{ 1, 1, 3, 0 }, // 232 AtomicIIncrement
	{ 1, 1, 3, 0 }, // 233 AtomicIDecrement
	{ 1, 1, 4, 0 }, // 234 AtomicIAdd
	{ 1, 1, 4, 0 }, // 235 AtomicISub
	{ 1, 1, 4, 0 }, // 236 AtomicSMin
	{ 1, 1, 4, 0 }, // 237 AtomicUMin
	{ 1, 1, 4, 0 }, // 238 AtomicSMax
	{ 1, 1, 4, 0 }, // 239 AtomicUMax
	{ 1, 1, 4, 0 }, // 240 AtomicAnd
	{ 1, 1, 4, 0 }, // 241 AtomicOr
	{ 1, 1, 4, 0 }, // 242 AtomicXor
	{ 1, 1, 0, 0 }, // 243 #243
	{ 1, 1, 0, 0 }, // 244 #244
	{ 1, 1, 9, 0 }, // 245 Phi
	{ 0, 0, 2, 1 }, // 246 LoopMerge
	{ 0, 0, 1, 1 }, // 247 SelectionMerge
	{ 1, 0, 0, 0 }, // 248 Label
	{ 0, 0, 1, 0 }, // 249 Branch
	{ 0, 0, 3, 1 }, // 250 BranchConditional
	{ 0, 0, 2, 1 }, // 251 Switch
	{ 0, 0, 0, 0 }, // 252 Kill
	{ 0, 0, 0, 0 }, // 253 Return
	{ 0, 0, 1, 0 }, // 254 ReturnValue
	{ 0, 0, 0, 0 }, // 255 Unreachable
	{ 0, 0, 1, 1 }, // 256 LifetimeStart
	{ 0, 0, 1, 1 }, // 257 LifetimeStop
	{ 1, 1, 0, 0 }, // 258 #258
	{ 1, 1, 6, 0 }, // 259 GroupAsyncCopy
	{ 0, 0, 3, 0 }, // 260 GroupWaitEvents
	{ 1, 1, 2, 0 }, // 261 GroupAll
	{ 1, 1, 2, 0 }, // 262 GroupAny
	{ 1, 1, 3, 0 }, // 263 GroupBroadcast
	{ 1, 1, 1, 1 }, // 264 GroupIAdd
	{ 1, 1, 1, 1 }, // 265 GroupFAdd
	{ 1, 1, 1, 1 }, // 266 GroupFMin
	{ 1, 1, 1, 1 }, // 267 GroupUMin
	{ 1, 1, 1, 1 }, // 268 GroupSMin
	{ 1, 1, 1, 1 }, // 269 GroupFMax
	{ 1, 1, 1, 1 }, // 270 GroupUMax
	{ 1, 1, 1, 1 }, // 271 GroupSMax
	{ 1, 1, 0, 0 }, // 272 #272
	{ 1, 1, 0, 0 }, // 273 #273
	{ 1, 1, 4, 0 }, // 274 ReadPipe
	{ 1, 1, 4, 0 }, // 275 WritePipe
	{ 1, 1, 6, 0 }, // 276 ReservedReadPipe
	{ 1, 1, 6, 0 }, // 277 ReservedWritePipe
	{ 1, 1, 4, 0 }, // 278 ReserveReadPipePackets
	{ 1, 1, 4, 0 }, // 279 ReserveWritePipePackets
	{ 0, 0, 4, 0 }, // 280 CommitReadPipe
	{ 0, 0, 4, 0 }, // 281 CommitWritePipe
	{ 1, 1, 1, 0 }, // 282 IsValidReserveId
	{ 1, 1, 3, 0 }, // 283 GetNumPipePackets
	{ 1, 1, 3, 0 }, // 284 GetMaxPipePackets
	{ 1, 1, 5, 0 }, // 285 GroupReserveReadPipePackets
	{ 1, 1, 5, 0 }, // 286 GroupReserveWritePipePackets
	{ 0, 0, 5, 0 }, // 287 GroupCommitReadPipe
	{ 0, 0, 5, 0 }, // 288 GroupCommitWritePipe
	{ 1, 1, 0, 0 }, // 289 #289
	{ 1, 1, 0, 0 }, // 290 #290
	{ 1, 1, 4, 0 }, // 291 EnqueueMarker
	{ 1, 1, 9, 0 }, // 292 EnqueueKernel
	{ 1, 1, 5, 0 }, // 293 GetKernelNDrangeSubGroupCount
	{ 1, 1, 5, 0 }, // 294 GetKernelNDrangeMaxSubGroupSize
	{ 1, 1, 4, 0 }, // 295 GetKernelWorkGroupSize
	{ 1, 1, 4, 0 }, // 296 GetKernelPreferredWorkGroupSizeMultiple
	{ 0, 0, 1, 0 }, // 297 RetainEvent
	{ 0, 0, 1, 0 }, // 298 ReleaseEvent
	{ 1, 1, 0, 0 }, // 299 CreateUserEvent
	{ 1, 1, 1, 0 }, // 300 IsValidEvent
	{ 0, 0, 2, 0 }, // 301 SetUserEventStatus
	{ 0, 0, 3, 0 }, // 302 CaptureEventProfilingInfo
	{ 1, 1, 0, 0 }, // 303 GetDefaultQueue
	{ 1, 1, 3, 0 }, // 304 BuildNDRange
	{ 1, 1, 2, 1 }, // 305 ImageSparseSampleImplicitLod
	{ 1, 1, 2, 1 }, // 306 ImageSparseSampleExplicitLod
	{ 1, 1, 3, 1 }, // 307 ImageSparseSampleDrefImplicitLod
	{ 1, 1, 3, 1 }, // 308 ImageSparseSampleDrefExplicitLod
	{ 1, 1, 2, 1 }, // 309 ImageSparseSampleProjImplicitLod
	{ 1, 1, 2, 1 }, // 310 ImageSparseSampleProjExplicitLod
	{ 1, 1, 3, 1 }, // 311 ImageSparseSampleProjDrefImplicitLod
	{ 1, 1, 3, 1 }, // 312 ImageSparseSampleProjDrefExplicitLod
	{ 1, 1, 2, 1 }, // 313 ImageSparseFetch
	{ 1, 1, 3, 1 }, // 314 ImageSparseGather
	{ 1, 1, 3, 1 }, // 315 ImageSparseDrefGather
	{ 1, 1, 1, 0 }, // 316 ImageSparseTexelsResident
	{ 0, 0, 0, 0 }, // 317 NoLine
	{ 1, 1, 3, 0 }, // 318 AtomicFlagTestAndSet
	{ 0, 0, 3, 0 }, // 319 AtomicFlagClear
	{ 1, 1, 2, 1 }, // 320 ImageSparseRead
	{ 1, 1, 1, 0 }, // 321 SizeOf
	{ 1, 0, 0, 0 }, // 322 TypePipeStorage
	{ 1, 1, 0, 1 }, // 323 ConstantPipeStorage
	{ 1, 1, 1, 0 }, // 324 CreatePipeFromPipeStorage
	{ 1, 1, 5, 0 }, // 325 GetKernelLocalSizeForSubgroupCount
	{ 1, 1, 4, 0 }, // 326 GetKernelMaxNumSubgroups
	{ 1, 0, 0, 0 }, // 327 TypeNamedBarrier
	{ 1, 1, 1, 0 }, // 328 NamedBarrierInitialize
	{ 0, 0, 3, 0 }, // 329 MemoryNamedBarrier
	{ 0, 0, 0, 0 }, // 330 ModuleProcessed
	{ 0, 0, 1, 1 }, // 331 ExecutionModeId
	{ 0, 0, 1, 1 }, // 332 DecorateId
	{ 1, 1, 1, 0 }, // 333 GroupNonUniformElect
	{ 1, 1, 2, 0 }, // 334 GroupNonUniformAll
	{ 1, 1, 2, 0 }, // 335 GroupNonUniformAny
	{ 1, 1, 2, 0 }, // 336 GroupNonUniformAllEqual
	{ 1, 1, 3, 0 }, // 337 GroupNonUniformBroadcast
	{ 1, 1, 2, 0 }, // 338 GroupNonUniformBroadcastFirst
	{ 1, 1, 2, 0 }, // 339 GroupNonUniformBallot
	{ 1, 1, 2, 0 }, // 340 GroupNonUniformInverseBallot
	{ 1, 1, 3, 0 }, // 341 GroupNonUniformBallotBitExtract
	{ 1, 1, 1, 1 }, // 342 GroupNonUniformBallotBitCount
	{ 1, 1, 2, 0 }, // 343 GroupNonUniformBallotFindLSB
	{ 1, 1, 2, 0 }, // 344 GroupNonUniformBallotFindMSB
	{ 1, 1, 3, 0 }, // 345 GroupNonUniformShuffle
	{ 1, 1, 3, 0 }, // 346 GroupNonUniformShuffleXor
	{ 1, 1, 3, 0 }, // 347 GroupNonUniformShuffleUp
	{ 1, 1, 3, 0 }, // 348 GroupNonUniformShuffleDown
	{ 1, 1, 1, 1 }, // 349 GroupNonUniformIAdd
	{ 1, 1, 1, 1 }, // 350 GroupNonUniformFAdd
	{ 1, 1, 1, 1 }, // 351 GroupNonUniformIMul
	{ 1, 1, 1, 1 }, // 352 GroupNonUniformFMul
	{ 1, 1, 1, 1 }, // 353 GroupNonUniformSMin
	{ 1, 1, 1, 1 }, // 354 GroupNonUniformUMin
	{ 1, 1, 1, 1 }, // 355 GroupNonUniformFMin
	{ 1, 1, 1, 1 }, // 356 GroupNonUniformSMax
	{ 1, 1, 1, 1 }, // 357 GroupNonUniformUMax
	{ 1, 1, 1, 1 }, // 358 GroupNonUniformFMax
	{ 1, 1, 1, 1 }, // 359 GroupNonUniformBitwiseAnd
	{ 1, 1, 1, 1 }, // 360 GroupNonUniformBitwiseOr
	{ 1, 1, 1, 1 }, // 361 GroupNonUniformBitwiseXor
	{ 1, 1, 1, 1 }, // 362 GroupNonUniformLogicalAnd
	{ 1, 1, 1, 1 }, // 363 GroupNonUniformLogicalOr
	{ 1, 1, 1, 1 }, // 364 GroupNonUniformLogicalXor
	{ 1, 1, 3, 0 }, // 365 GroupNonUniformQuadBroadcast
	{ 1, 1, 3, 0 }, // 366 GroupNonUniformQuadSwap
};
constexpr uint32_t OP_TABLE_SIZE = sizeof(op_table) / sizeof(op_table[0]);
static_assert(OP_TABLE_SIZE == 367, "One entry per opcode 0 to 366.");
constexpr OpData raw_operands = { 0, 0, 0, 0 };

const OpData &op_data(uint32_t p_op) {
	return p_op < OP_TABLE_SIZE ? op_table[p_op] : raw_operands;
}

// Frequent opcodes trade places with small numbers so that they pack into fewer bytes.
uint32_t swap_opcode(uint32_t p_op) {
	switch (p_op) {
		case 0: return 71;
		case 71: return 0;
		case 1: return 61;
		case 61: return 1;
		case 2: return 62;
		case 62: return 2;
		case 3: return 65;
		case 65: return 3;
		case 4: return 79;
		case 79: return 4;
		case 7: return 72;
		case 72: return 7;
		case 8: return 248;
		case 248: return 8;
		case 9: return 59;
		case 59: return 9;
		case 10: return 133;
		case 133: return 10;
		case 11: return 129;
		case 129: return 11;
		case 14: return 32;
		case 32: return 14;
		case 15: return 127;
		case 127: return 15;
		default: return p_op;
	}
}

// Words every instance of the opcode has beyond the first operand, left out of the stored length.
uint32_t length_adjustment(uint32_t p_op) {
	switch (p_op) {
		case OP_VECTOR_SHUFFLE:
		case OP_VECTOR_SHUFFLE_COMPACT:
			return 4;
		case OP_DECORATE:
			return 2;
		case OP_LOAD:
		case OP_ACCESS_CHAIN:
			return 3;
		default:
			return 0;
	}
}

bool is_debug_op(uint32_t p_op) {
	return (p_op >= OP_SOURCE_CONTINUED && p_op <= OP_LINE) || p_op == OP_NO_LINE || p_op == OP_MODULE_PROCESSED;
}

constexpr uint32_t zigzag_encode(uint32_t p_delta) {
	const int32_t value = int32_t(p_delta);
	return (uint32_t(value) << 1) ^ uint32_t(value >> 31);
}

constexpr uint32_t zigzag_decode(uint32_t p_value) {
	return (p_value >> 1) ^ (0u - (p_value & 1));
}

uint32_t read_word(const uint8_t *p_bytes, size_t p_index) {
	uint32_t word;
	std::memcpy(&word, p_bytes + p_index * 4, 4);
	return word;
}

class Writer {
	LocalVector<uint8_t> &bytes;

public:
	explicit Writer(LocalVector<uint8_t> &r_bytes) :
			bytes(r_bytes) {}

	void byte(uint8_t p_value) { bytes.push_back(p_value); }
	void word(uint32_t p_value) {
		for (int i = 0; i < 4; i++) {
			bytes.push_back(uint8_t(p_value >> (i * 8)));
		}
	}
	void varint(uint32_t p_value) {
		while (p_value >= 0x80) {
			bytes.push_back(uint8_t(p_value | 0x80));
			p_value >>= 7;
		}
		bytes.push_back(uint8_t(p_value));
	}
	void instruction_header(uint32_t p_length, uint32_t p_op) {
		const uint32_t op = swap_opcode(p_op);
		varint(((p_length >> 4) << 20) | ((op >> 4) << 8) | ((p_length & 15) << 4) | (op & 15));
	}
};

class Reader {
	const uint8_t *bytes;
	size_t size;
	size_t position;

public:
	Reader(const uint8_t *p_bytes, size_t p_size, size_t p_position) :
			bytes(p_bytes), size(p_size), position(p_position) {}

	bool at_end() const { return position >= size; }
	bool byte(uint32_t &r_value) {
		if (position >= size) {
			return false;
		}
		r_value = bytes[position++];
		return true;
	}
	bool word(uint32_t &r_value) {
		if (size - position < 4) {
			return false;
		}
		std::memcpy(&r_value, bytes + position, 4);
		position += 4;
		return true;
	}
	// A 32-bit value takes at most five groups of seven bits.
	bool varint(uint32_t &r_value) {
		uint32_t value = 0;
		for (int shift = 0; shift < 35; shift += 7) {
			if (position >= size) {
				return false;
			}
			const uint8_t group = bytes[position++];
			value |= uint32_t(group & 0x7F) << shift;
			if (!(group & 0x80)) {
				r_value = value;
				return true;
			}
		}
		return false;
	}
};

class WordSink {
	uint8_t *bytes;
	size_t capacity_words;
	size_t count = 0;

public:
	WordSink(void *r_bytes, size_t p_capacity_bytes) :
			bytes(static_cast<uint8_t *>(r_bytes)), capacity_words(p_capacity_bytes / 4) {}

	size_t size_bytes() const { return count * 4; }
	bool has_room(size_t p_words) const { return capacity_words - count >= p_words; }
	void put(uint32_t p_word) {
		std::memcpy(bytes + count * 4, &p_word, 4);
		count++;
	}
};

bool name_is_kept(const uint8_t *p_instruction, uint32_t p_word_count, SmolvCodec::StripNameFilter p_filter) {
	if (!p_filter || p_word_count < 3) {
		return false;
	}
	const char *text = reinterpret_cast<const char *>(p_instruction + 8);
	const size_t text_capacity = (p_word_count - 2) * 4;
	// The literal must end inside its instruction.
	if (!std::memchr(text, 0, text_capacity)) {
		return false;
	}
	return p_filter(text);
}

// A run of member decorations of one structure is written as one group: target, count, then per
// member the index step, the decoration, its operand count and its operands, with Offset values
// as steps from the previous offset.
size_t encode_member_decorations(const uint8_t *p_spirv, size_t p_word_count, size_t p_start, uint32_t &r_prev_decorate,
		Writer &r_writer) {
	const uint32_t target = read_word(p_spirv, p_start + 1);
	size_t end = p_start;
	uint32_t count = 0;
	while (count < 255 && end < p_word_count) {
		const uint32_t instruction = read_word(p_spirv, end);
		const uint32_t word_count = instruction >> 16;
		if ((instruction & 0xFFFF) != OP_MEMBER_DECORATE || word_count < 4 || end + word_count > p_word_count ||
				read_word(p_spirv, end + 1) != target) {
			break;
		}
		end += word_count;
		count++;
	}

	r_writer.instruction_header(0, OP_MEMBER_DECORATE);
	r_writer.varint(zigzag_encode(target - r_prev_decorate));
	r_prev_decorate = target;
	r_writer.byte(uint8_t(count));
	uint32_t prev_member = 0;
	uint32_t prev_offset = 0;
	for (size_t at = p_start; at < end;) {
		const uint32_t word_count = read_word(p_spirv, at) >> 16;
		const uint32_t member = read_word(p_spirv, at + 2);
		const uint32_t decoration = read_word(p_spirv, at + 3);
		const uint32_t extra_count = word_count - 4;
		r_writer.varint(zigzag_encode(member - prev_member));
		prev_member = member;
		r_writer.varint(decoration);
		r_writer.varint(extra_count);
		for (uint32_t k = 0; k < extra_count; k++) {
			const uint32_t value = read_word(p_spirv, at + 4 + k);
			if (decoration == DECORATION_OFFSET && extra_count == 1) {
				r_writer.varint(zigzag_encode(value - prev_offset));
				prev_offset = value;
			} else {
				r_writer.varint(value);
			}
		}
		at += word_count;
	}
	return end;
}

bool decode_member_decorations(Reader &r_reader, uint32_t &r_prev_decorate, WordSink &r_sink) {
	uint32_t target_delta;
	uint32_t count;
	if (!r_reader.varint(target_delta) || !r_reader.byte(count)) {
		return false;
	}
	const uint32_t target = r_prev_decorate + zigzag_decode(target_delta);
	r_prev_decorate = target;
	uint32_t prev_member = 0;
	uint32_t prev_offset = 0;
	for (uint32_t i = 0; i < count; i++) {
		uint32_t member_delta;
		uint32_t decoration;
		uint32_t extra_count;
		if (!r_reader.varint(member_delta) || !r_reader.varint(decoration) || !r_reader.varint(extra_count)) {
			return false;
		}
		if (extra_count > MAX_PACKED_LENGTH - 4 || !r_sink.has_room(4 + extra_count)) {
			return false;
		}
		const uint32_t member = prev_member + zigzag_decode(member_delta);
		prev_member = member;
		r_sink.put(((4 + extra_count) << 16) | OP_MEMBER_DECORATE);
		r_sink.put(target);
		r_sink.put(member);
		r_sink.put(decoration);
		for (uint32_t k = 0; k < extra_count; k++) {
			uint32_t value;
			if (!r_reader.varint(value)) {
				return false;
			}
			if (decoration == DECORATION_OFFSET && extra_count == 1) {
				value = prev_offset + zigzag_decode(value);
				prev_offset = value;
			}
			r_sink.put(value);
		}
	}
	return true;
}

bool header_is_valid(const uint8_t *p_smolv, size_t p_size) {
	if (!p_smolv || p_size < SMOLV_HEADER_BYTES) {
		return false;
	}
	if (read_word(p_smolv, 0) != SMOLV_MAGIC) {
		return false;
	}
	const uint32_t version = read_word(p_smolv, 1);
	const uint32_t spirv_version = version & 0x00FFFFFF;
	return (version >> 24) <= SMOLV_ENCODING_VERSION && spirv_version >= SPIRV_VERSION_MIN &&
			spirv_version <= SPIRV_VERSION_MAX;
}

} // namespace

bool SmolvCodec::encode(const void *p_spirv, size_t p_spirv_size, Vector<uint8_t> &r_output, uint32_t p_flags,
		StripNameFilter p_strip_filter) {
	const uint8_t *spirv = static_cast<const uint8_t *>(p_spirv);
	if (!spirv || p_spirv_size % 4 != 0 || p_spirv_size < SPIRV_HEADER_WORDS * 4) {
		return false;
	}
	// Sizes beyond 32 bits do not fit the header's size word.
	if (p_spirv_size > UINT32_MAX) {
		return false;
	}
	const uint32_t version = read_word(spirv, 1);
	if (read_word(spirv, 0) != SPIRV_MAGIC || version < SPIRV_VERSION_MIN || version > SPIRV_VERSION_MAX) {
		return false;
	}
	const size_t word_count = p_spirv_size / 4;
	const bool strip = p_flags & ENCODE_FLAG_STRIP_DEBUG_INFO;

	LocalVector<uint8_t> bytes;
	bytes.reserve(uint32_t(p_spirv_size + p_spirv_size / 2));
	Writer writer(bytes);
	writer.word(SMOLV_MAGIC);
	writer.word((version & 0x00FFFFFF) | (SMOLV_ENCODING_VERSION << 24));
	writer.word(read_word(spirv, 2));
	writer.word(read_word(spirv, 3));
	writer.word(read_word(spirv, 4));
	writer.word(uint32_t(p_spirv_size));

	uint32_t prev_result = 0;
	uint32_t prev_decorate = 0;
	size_t stripped_bytes = 0;
	size_t at = SPIRV_HEADER_WORDS;
	while (at < word_count) {
		const uint32_t instruction = read_word(spirv, at);
		const uint32_t instruction_words = instruction >> 16;
		uint32_t op = instruction & 0xFFFF;
		if (instruction_words == 0 || instruction_words > word_count - at) {
			return false;
		}
		// Opcode 13 is free in SPIR-V and stands for the compact shuffle here.
		if (op == OP_VECTOR_SHUFFLE_COMPACT) {
			return false;
		}
		if (strip && is_debug_op(op) &&
				!(op == OP_NAME && name_is_kept(spirv + at * 4, instruction_words, p_strip_filter))) {
			stripped_bytes += instruction_words * 4;
			at += instruction_words;
			continue;
		}
		if (op == OP_MEMBER_DECORATE) {
			if (instruction_words < 4) {
				return false;
			}
			at = encode_member_decorations(spirv, word_count, at, prev_decorate, writer);
			continue;
		}

		if (op == OP_VECTOR_SHUFFLE && instruction_words >= 5 && instruction_words <= 9) {
			bool compact = true;
			for (uint32_t k = 5; k < instruction_words; k++) {
				compact = compact && read_word(spirv, at + k) <= 3;
			}
			if (compact) {
				op = OP_VECTOR_SHUFFLE_COMPACT;
			}
		}

		// Underflow for instructions shorter than their opcode's fixed part also lands above the limit.
		const uint32_t length = instruction_words - 1 - length_adjustment(op);
		if (length > MAX_PACKED_LENGTH) {
			return false;
		}
		writer.instruction_header(length, op);

		const OpData &data = op_data(op);
		uint32_t operand = 1;
		if (data.has_type && operand < instruction_words) {
			writer.varint(read_word(spirv, at + operand++));
		}
		if (data.has_result && operand < instruction_words) {
			const uint32_t result = read_word(spirv, at + operand++);
			writer.varint(zigzag_encode(result - prev_result));
			prev_result = result;
		}
		if (op == OP_DECORATE && operand < instruction_words) {
			const uint32_t target = read_word(spirv, at + operand++);
			writer.varint(zigzag_encode(target - prev_decorate));
			prev_decorate = target;
		}
		for (uint32_t k = 0; k < data.delta_from_result && operand < instruction_words; k++) {
			writer.varint(zigzag_encode(prev_result - read_word(spirv, at + operand++)));
		}
		if (op == OP_VECTOR_SHUFFLE_COMPACT) {
			uint32_t components = 0;
			for (uint32_t k = 0; operand < instruction_words; k++) {
				components |= read_word(spirv, at + operand++) << (6 - 2 * k);
			}
			writer.byte(uint8_t(components));
		} else if (data.varint_rest) {
			while (operand < instruction_words) {
				writer.varint(read_word(spirv, at + operand++));
			}
		} else {
			while (operand < instruction_words) {
				writer.word(read_word(spirv, at + operand++));
			}
		}
		at += instruction_words;
	}

	if (stripped_bytes > 0) {
		const uint32_t size = uint32_t(p_spirv_size - stripped_bytes);
		std::memcpy(bytes.ptr() + 20, &size, 4);
	}

	const int64_t old_size = r_output.size();
	if (r_output.resize(old_size + bytes.size()) != OK) {
		return false;
	}
	std::memcpy(r_output.ptrw() + old_size, bytes.ptr(), bytes.size());
	return true;
}

size_t SmolvCodec::decoded_size(const void *p_smolv, size_t p_smolv_size) {
	const uint8_t *smolv = static_cast<const uint8_t *>(p_smolv);
	if (!header_is_valid(smolv, p_smolv_size)) {
		return 0;
	}
	return read_word(smolv, 5);
}

bool SmolvCodec::decode(const void *p_smolv, size_t p_smolv_size, void *r_spirv, size_t p_spirv_capacity, uint32_t) {
	const uint8_t *smolv = static_cast<const uint8_t *>(p_smolv);
	if (!header_is_valid(smolv, p_smolv_size)) {
		return false;
	}
	const size_t size = read_word(smolv, 5);
	if (!r_spirv || size == 0 || p_spirv_capacity < size) {
		return false;
	}
	WordSink sink(r_spirv, size);
	if (!sink.has_room(SPIRV_HEADER_WORDS)) {
		return false;
	}
	sink.put(SPIRV_MAGIC);
	sink.put(read_word(smolv, 1) & 0x00FFFFFF);
	sink.put(read_word(smolv, 2));
	sink.put(read_word(smolv, 3));
	sink.put(read_word(smolv, 4));

	Reader reader(smolv, p_smolv_size, SMOLV_HEADER_BYTES);
	uint32_t prev_result = 0;
	uint32_t prev_decorate = 0;
	while (!reader.at_end()) {
		uint32_t packed;
		if (!reader.varint(packed)) {
			return false;
		}
		const uint32_t length = ((packed >> 20) << 4) | ((packed >> 4) & 15);
		const uint32_t op = swap_opcode((((packed >> 8) & 0xFFF) << 4) | (packed & 15));
		if (op == OP_MEMBER_DECORATE) {
			if (!decode_member_decorations(reader, prev_decorate, sink)) {
				return false;
			}
			continue;
		}

		const uint32_t instruction_words = length + 1 + length_adjustment(op);
		if (instruction_words > MAX_PACKED_LENGTH || !sink.has_room(instruction_words)) {
			return false;
		}
		// The compact shuffle holds at most four two-bit components.
		if (op == OP_VECTOR_SHUFFLE_COMPACT && instruction_words > 9) {
			return false;
		}
		const uint32_t spirv_op = op == OP_VECTOR_SHUFFLE_COMPACT ? OP_VECTOR_SHUFFLE : op;
		sink.put((instruction_words << 16) | spirv_op);

		const OpData &data = op_data(op);
		uint32_t operand = 1;
		uint32_t value;
		if (data.has_type && operand < instruction_words) {
			if (!reader.varint(value)) {
				return false;
			}
			sink.put(value);
			operand++;
		}
		if (data.has_result && operand < instruction_words) {
			if (!reader.varint(value)) {
				return false;
			}
			prev_result += zigzag_decode(value);
			sink.put(prev_result);
			operand++;
		}
		if (op == OP_DECORATE && operand < instruction_words) {
			if (!reader.varint(value)) {
				return false;
			}
			prev_decorate += zigzag_decode(value);
			sink.put(prev_decorate);
			operand++;
		}
		for (uint32_t k = 0; k < data.delta_from_result && operand < instruction_words; k++) {
			if (!reader.varint(value)) {
				return false;
			}
			sink.put(prev_result - zigzag_decode(value));
			operand++;
		}
		if (op == OP_VECTOR_SHUFFLE_COMPACT) {
			uint32_t components;
			if (!reader.byte(components)) {
				return false;
			}
			for (uint32_t k = 0; operand < instruction_words; k++, operand++) {
				sink.put((components >> (6 - 2 * k)) & 3);
			}
		} else {
			for (; operand < instruction_words; operand++) {
				if (!(data.varint_rest ? reader.varint(value) : reader.word(value))) {
					return false;
				}
				sink.put(value);
			}
		}
	}
	return sink.size_bytes() == size;
}
