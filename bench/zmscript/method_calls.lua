-- Method calls on an object that toggles its state.
local Toggle = {}
Toggle.__index = Toggle

function Toggle.new(start)
	return setmetatable({ state = start }, Toggle)
end

function Toggle:value()
	return self.state
end

function Toggle:activate()
	self.state = not self.state
	return self
end

local toggle = Toggle.new(true)
local trues = 0
for i = 0, 3000000 - 1 do
	if toggle:activate():value() then
		trues = trues + 1
	end
end
print(trues)
