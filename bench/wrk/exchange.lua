-- wrk script: POSTs one of the game's exchanges ("upload" or "progress", the first script
-- argument) for a thousand devices per thread, and prints one RESULT line: requests per second,
-- p99 latency in milliseconds, failed requests, requests.
local kind = "upload"
local counter = 0
local prefix = "bench"
local threads = {}

function setup(thread)
  thread:set("thread_number", #threads + 1)
  table.insert(threads, thread)
end

function init(args)
  kind = args[1] or kind
  prefix = "bench-" .. tostring(thread_number or 0) .. "-"
end

local function body()
  counter = counter + 1
  local device = "phoneId=" .. prefix .. tostring(counter % 1000)
  local common = "appId=53&phoneType=android&" .. device
  if kind == "progress" then
    return "synctype=updatedata&" .. common .. "&Ratio=1080x1920&PName=Bench&Emails="
  end
  return "synctype=updatedata&" .. common .. "&gems=1&score=" .. tostring(counter) ..
         "&lStarString=1&lScoreString=1&Ratio=1080x1920&PName=Bench&Emails="
end

function request()
  return wrk.format("POST", "/", { ["Content-Type"] = "application/x-www-form-urlencoded" }, body())
end

function done(summary, latency, requests)
  local e = summary.errors
  io.write(string.format("RESULT %.0f %.3f %d %d\n", summary.requests / (summary.duration / 1e6),
                         latency:percentile(99) / 1000, e.connect + e.read + e.write + e.status + e.timeout,
                         summary.requests))
end
