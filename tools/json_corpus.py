#!/usr/bin/env python3
"""The JSON conformance corpus: generated from fixed seeds, and checked against Python's json module.

    json_corpus.py generate OUT   writes the corpus the JSON tests read
    json_corpus.py check IN       reads "canonical<TAB>text" lines written by the tests and exits
                                  non-zero when json.loads(strict=False) of a text differs from its canonical

Each corpus line is "V <hex of the UTF-8 document> <canonical>" for a document Python accepts, or
"I <hex> <category>" for one it refuses ("strict": the engine must refuse it too; "lenient-...":
a leniency of the engine's reader, which accepts it).

The canonical form of a value: n, t, f; numbers "d" + the 16 hex digits of the IEEE double, with
"!" after them when the reader must be exact (at most 15 significant digits, decimal exponent
within +-22) or "~" when the reader's scale factor leaves the double range; strings "s" + hex of UTF-8 + ";"; arrays "[" items joined by "," "]"; objects "{"
key ":" value joined by "," "}" in document order.
"""
import json
import random
import re
import struct
import sys

NUMBER_TEXT = re.compile(r"-?(\d+)(?:\.(\d+))?(?:[eE]([+-]?\d+))?$")


def number_class(text):
    """"!" when the reader must be exact, "~" when its scale factor leaves the double range (it may
    give zero there), "" otherwise."""
    match = NUMBER_TEXT.match(text)
    if not match:
        return ""
    all_digits = match.group(1) + (match.group(2) or "")
    digits = all_digits.lstrip("0")
    exponent = int(match.group(3) or 0) - len(match.group(2) or "")
    significant = digits.rstrip("0")
    exponent += len(digits) - len(significant)
    # The reader keeps 18 digits counting leading zeros, so only a text it reads whole can be exact.
    if len(significant) <= 15 and -22 <= exponent <= 22 and len(all_digits) <= 18:
        return "!"
    # The reader scales at most 18 leading digits by one power of ten, computed as a double.
    used = min(len(digits), 18)
    scale = exponent + len(digits) - used
    return "~" if abs(scale) > 308 else ""


def canonical(value, number_texts):
    if value is None:
        return "n"
    if value is True:
        return "t"
    if value is False:
        return "f"
    if isinstance(value, (int, float)):
        text = number_texts.pop(0) if number_texts else repr(value)
        # A zero's sign is not compared: Python reads "-0" as the integer 0.
        bits = struct.pack(">d", float(value) if value != 0 else 0.0).hex()
        return "d" + bits + number_class(text)
    if isinstance(value, str):
        return "s" + value.encode("utf-8", "surrogatepass").hex() + ";"
    if isinstance(value, list):
        return "[" + ",".join(canonical(v, number_texts) for v in value) + "]"
    return "{" + ",".join(canonical(k, number_texts) + ":" + canonical(v, number_texts) for k, v in value.items()) + "}"


def number_texts_of(document):
    """The number tokens of a document in order, skipping strings."""
    texts = []
    for match in re.finditer(r'"(?:[^"\\]|\\.)*"|-?\d+(?:\.\d+)?(?:[eE][+-]?\d+)?', document):
        if not match.group(0).startswith('"'):
            texts.append(match.group(0))
    return texts


def random_string(rng):
    pools = [
        lambda: chr(rng.randrange(0x20, 0x7F)),
        lambda: rng.choice('"\\/\b\f\n\r\t'),
        lambda: chr(rng.randrange(0xA0, 0x800)),
        lambda: chr(rng.randrange(0x800, 0xD800)),
        lambda: chr(rng.randrange(0xE000, 0x10000)),
        lambda: chr(rng.randrange(0x10000, 0x110000)),
        lambda: chr(rng.randrange(0x01, 0x20)),
    ]
    return "".join(rng.choice(pools)() for _ in range(rng.randrange(0, 12)))


def random_number(rng):
    kind = rng.randrange(6)
    if kind == 0:
        return rng.randrange(-10**6, 10**6)
    if kind == 1:
        return rng.randrange(-2**63, 2**63)
    if kind == 2:
        return round(rng.uniform(-1000, 1000), rng.randrange(0, 6))
    if kind == 3:
        return rng.uniform(-1, 1) * 10.0 ** rng.randrange(-300, 300)
    if kind == 4:
        return float(rng.randrange(1, 10**15)) * 10.0 ** rng.randrange(-22, 8)
    return rng.random()


def random_value(rng, depth):
    roll = rng.randrange(10 if depth < 5 else 6)
    if roll == 0:
        return None
    if roll == 1:
        return rng.random() < 0.5
    if roll in (2, 3):
        return random_number(rng)
    if roll in (4, 5):
        return random_string(rng)
    if roll in (6, 7):
        return [random_value(rng, depth + 1) for _ in range(rng.randrange(0, 5))]
    return {random_string(rng): random_value(rng, depth + 1) for _ in range(rng.randrange(0, 5))}


HAND_MADE_VALID = [
    '"\\ud834\\udd1e"', '"\\u00e9\\u0001x"', '"caf\u00e9 \U0001F600"', "1e22", "1e23", "-0", "0.1",
    "1.7976931348623157e308", "5e-324", "2.2250738585072014e-308", "123456789012345678901234567890",
    "0.30000000000000004", "1E-7", "[" * 100 + "]" * 100, '{"a": 1, "a": 2}', '  \t\n[ ]  \n',
]

HAND_MADE_INVALID = [
    ("[1,]", "lenient-trailing-comma"), ('{"a": 1,}', "lenient-trailing-comma"),
    ("01", "lenient-leading-zero"), ("[-007]", "lenient-leading-zero"),
    ('"a\tb"', "lenient-control-character"), ('"line\nbreak"', "lenient-control-character"),
    ("[1 2]", "strict"), ("{1: 2}", "strict"), ("tru", "strict"), ("True", "strict"), ("'a'", "strict"),
    ('"\\v"', "strict"), ('"\\x41"', "strict"), ('"abc', "strict"), ("[", "strict"), ("]", "strict"),
    ("{", "strict"), ('{"a"}', "strict"), ('{"a" 1}', "strict"), ("[] x", "strict"), ("", "strict"),
    ("   ", "strict"), ("+1", "strict"), (".5", "strict"), ("[,]", "strict"), ("{,}", "strict"),
    ('"\\u12g4"', "strict"), ("nul", "strict"), ("[1]]", "strict"), ("1 2", "strict"), ("#", "strict"),
]


def generate(path):
    rng = random.Random(20261217)
    lines = []
    documents = list(HAND_MADE_VALID)
    for i in range(600):
        value = random_value(rng, 0)
        documents.append(json.dumps(value, ensure_ascii=rng.random() < 0.5,
                                    indent=rng.choice([None, 1, "\t"]), sort_keys=rng.random() < 0.3))
    for document in documents:
        value = json.loads(document)
        lines.append("V %s %s" % (document.encode("utf-8").hex(), canonical(value, number_texts_of(document))))
        if document.startswith(("[", "{")) and len(document) > 2:
            cut = rng.randrange(1, len(document) - 1)
            truncated = document[:cut]
            try:
                json.loads(truncated)
            except ValueError:
                lines.append("I %s strict" % truncated.encode("utf-8").hex())
    for document, category in HAND_MADE_INVALID:
        try:
            json.loads(document)
            raise SystemExit("Python accepts %r" % document)
        except ValueError:
            pass
        lines.append("I %s %s" % (document.encode("utf-8").hex(), category))
    with open(path, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


def check(path):
    failures = 0
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            expected, text = line.rstrip("\n").split("\t", 1)
            text = bytes.fromhex(text).decode("utf-8", "surrogatepass")
            got = canonical(json.loads(text, strict=False), []).replace("!", "").replace("~", "")
            if got != expected.replace("!", "").replace("~", ""):
                failures += 1
                print("line %d: %s\n  expected %s\n  got      %s" % (number, text[:200], expected[:200], got[:200]))
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "generate":
        generate(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "check":
        sys.exit(check(sys.argv[2]))
    else:
        sys.exit(__doc__)
