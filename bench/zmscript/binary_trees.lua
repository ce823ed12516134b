-- Builds and walks many binary trees.
local function bottom_up(depth)
	local node = {}
	if depth > 0 then
		node.left = bottom_up(depth - 1)
		node.right = bottom_up(depth - 1)
	end
	return node
end

local function check(node)
	if node.left == nil then
		return 1
	end
	return 1 + check(node.left) + check(node.right)
end

local max_depth = 12
local total = 0
for depth = 4, max_depth, 2 do
	local iterations = 1 << (max_depth - depth + 4)
	for i = 0, iterations - 1 do
		total = total + check(bottom_up(depth))
	end
end
print(total)
