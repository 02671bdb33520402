-- wrk script for bench/rank_bench.sh. The first argument picks the requests:
--   upload N         uploads a random score for a random one of players 0..N-1
--   own N            asks the own rank of a random one of players 0..N-1 (around)
--   score N          asks the rank a random score would have (scoreRank)
--   top              asks the top 10
-- and prints one RESULT line: requests per second, p50 and p99 latency in milliseconds, failed
-- requests, requests.
local mode = "top"
local players = 1
local threads = {}
local form = { ["Content-Type"] = "application/x-www-form-urlencoded" }

function setup(thread)
  thread:set("thread_number", #threads)
  table.insert(threads, thread)
end

function init(args)
  mode = args[1] or mode
  players = tonumber(args[2] or "1")
  math.randomseed(os.time() * 1000 + thread_number)
end

local function upload(player, score)
  return wrk.format("POST", "/", form,
    "synctype=updatedata&appId=53&phoneType=android&phoneId=p" .. player .. "&gems=1&score=" ..
    score .. "&lStarString=1&lScoreString=1&Ratio=1080x1920&PName=P" .. player .. "&Emails=")
end

function request()
  if mode == "upload" then
    return upload(math.random(0, players - 1), math.random(1, 100000000))
  elseif mode == "own" then
    return wrk.format("GET", "/leaderboard?limit=1&around=p" .. math.random(0, players - 1))
  elseif mode == "score" then
    return wrk.format("GET", "/leaderboard?limit=1&score=" .. math.random(1, 100000000))
  end
  return wrk.format("GET", "/leaderboard?limit=10")
end

function done(summary, latency, requests)
  local e = summary.errors
  io.write(string.format("RESULT %.0f %.3f %.3f %d %d\n", summary.requests / (summary.duration / 1e6),
    latency:percentile(50) / 1000, latency:percentile(99) / 1000,
    e.connect + e.read + e.write + e.status + e.timeout, summary.requests))
end
