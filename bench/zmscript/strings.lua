-- Builds a long text from numbered pieces.
local parts = {}
for i = 0, 600000 - 1 do
	parts[#parts + 1] = "item" .. tostring(i % 1000)
end
local text = table.concat(parts, ",")
print(#text)
