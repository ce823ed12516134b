-- A table used as a counting table.
local counts = {}
local size = 0
for i = 0, 1000000 - 1 do
	local key = "k" .. tostring(i % 1000)
	local count = counts[key]
	if count == nil then
		size = size + 1
		count = 0
	end
	counts[key] = count + 1
end
local checksum = 0
for key, count in pairs(counts) do
	checksum = checksum + count * #key
end
print(size .. " " .. checksum)
