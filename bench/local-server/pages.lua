-- Cycles through one page load: the start page and every script and style it references.
local paths = {}
for line in io.lines(os.getenv("PAGE_LOAD_LIST")) do paths[#paths + 1] = line end
local i = 0
request = function()
  i = i % #paths + 1
  return wrk.format("GET", paths[i])
end
