-- wrk script for bench/rank_bench.sh. The first argument picks the requests:
--   fill FIRST LAST THREADS  uploads players FIRST..LAST-1 once each, spread over the threads
--                    (one connection each, so each answer is the last request's); the caller
--                    stops wrk once the server ranks them all
--   upload N         uploads a random score for a random one of players 0..N-1
--   own N            asks the own rank of a random one of players 0..N-1 (around)
--   score N          asks the rank a random score would have (scoreRank)
--   top              asks the top 10
-- and prints one RESULT line: requests per second, p50 and p99 latency in milliseconds, failed
-- requests, requests.
local mode = "top"
local first, last, players = 0, 0, 1
local next_player = 0
local stride = 1
local threads = {}
local form = { ["Content-Type"] = "application/x-www-form-urlencoded" }

function setup(thread)
  thread:set("thread_number", #threads)
  table.insert(threads, thread)
end

function init(args)
  mode = args[1] or mode
  if mode == "fill" then
    local count = tonumber(args[4])
    first, last = tonumber(args[2]), tonumber(args[3])
    stride = count
    next_player = first + thread_number
  else
    players = tonumber(args[2] or "1")
  end
  math.randomseed(os.time() * 1000 + thread_number)
end

local function upload(player, score)
  return wrk.format("POST", "/", form,
    "synctype=updatedata&appId=53&phoneType=android&phoneId=p" .. player .. "&gems=1&score=" ..
    score .. "&lStarString=1&lScoreString=1&Ratio=1080x1920&PName=P" .. player .. "&Emails=")
end

function request()
  if mode == "fill" then
    -- The player moves on with each answer (wrk may build a request it never sends); once the
    -- share is done, a score that changes no best.
    if next_player < last then
      return upload(next_player, math.random(1, 100000000))
    end
    return upload(first + thread_number, 1)
  elseif mode == "upload" then
    return upload(math.random(0, players - 1), math.random(1, 100000000))
  elseif mode == "own" then
    return wrk.format("GET", "/leaderboard?limit=1&around=p" .. math.random(0, players - 1))
  elseif mode == "score" then
    return wrk.format("GET", "/leaderboard?limit=1&score=" .. math.random(1, 100000000))
  end
  return wrk.format("GET", "/leaderboard?limit=10")
end

function response(status, headers, body)
  if mode == "fill" and next_player < last then
    next_player = next_player + stride
  end
end

function done(summary, latency, requests)
  local e = summary.errors
  io.write(string.format("RESULT %.0f %.3f %.3f %d %d\n", summary.requests / (summary.duration / 1e6),
    latency:percentile(50) / 1000, latency:percentile(99) / 1000,
    e.connect + e.read + e.write + e.status + e.timeout, summary.requests))
end
