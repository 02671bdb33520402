-- wrk script: each request an upload of a device of its own ("<prefix>-T-N", best N), one
-- connection a thread, so each answer belongs to the request last sent. Writes the devices whose
-- upload was acknowledged (200) to $ACKED_FILE.T (T: the thread), one a line as they come, and
-- prints one RESULT line: sent, acknowledged, other answers, socket errors, p99 in ms.
local threads = {}
-- Globals, for done() to read from each thread.
sent, acked, refused = 0, 0, 0
local pending = nil
local ackedOut = nil

function setup(thread)
  thread:set("thread_number", #threads + 1)
  table.insert(threads, thread)
end

function init(args)
  prefix = (args[1] or "load") .. "-" .. tostring(thread_number) .. "-"
  ackedOut = io.open(os.getenv("ACKED_FILE") .. "." .. tostring(thread_number), "w")
  ackedOut:setvbuf("line")
end

function request()
  sent = sent + 1
  pending = prefix .. tostring(sent)
  return wrk.format("POST", "/", { ["Content-Type"] = "application/x-www-form-urlencoded" },
                    "synctype=updatedata&appId=53&phoneType=android&phoneId=" .. pending .. "&gems=1&score=" ..
                    tostring(sent) .. "&lStarString=1&lScoreString=1&Ratio=1080x1920&PName=Load&Emails=")
end

function response(status, headers, body)
  if status == 200 then
    acked = acked + 1
    ackedOut:write(pending, "\n")
  else
    refused = refused + 1
  end
end

function done(summary, latency, requests)
  local totalSent, totalAcked, totalRefused = 0, 0, 0
  for _, thread in ipairs(threads) do
    totalSent = totalSent + thread:get("sent")
    totalAcked = totalAcked + thread:get("acked")
    totalRefused = totalRefused + thread:get("refused")
  end
  local e = summary.errors
  io.write(string.format("RESULT %d %d %d %d %.3f\n", totalSent, totalAcked, totalRefused,
                         e.connect + e.read + e.write + e.timeout, latency:percentile(99) / 1000))
end
