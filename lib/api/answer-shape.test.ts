import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { readCachedGet } from "@/lib/offline/cached-get";
import { shouldRetryQuery } from "@/lib/query/query-client";
import type { AnswerShape } from "./answer-shape";
import { ApiError, apiClient } from "./client";
import { DESKTOP_API, enterDesktop, resetWorld, setOfflineMode, signIn, startTestService } from "./testing";

const server = startTestService();

beforeEach(async () => {
  await resetWorld();
  enterDesktop();
  signIn();
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});

const RECORD: AnswerShape = { object: ["sender", "is_active"] };
const MAYBE_RECORD: AnswerShape = { object: ["sender"], orNull: true };

const json = (body: unknown) => () => HttpResponse.json(body as never);
const answers: [label: string, answer: () => Response][] = [
  ["null", json(null)],
  ["an empty list", json([])],
  ["a list of rows", json([{ id: 1 }])],
  ["a JSON text", json("x")],
  ["a number", json(0)],
  ["a page that is not JSON", () => new HttpResponse("<html>Bad gateway</html>", { headers: { "Content-Type": "text/html" } })],
  ["nothing (204)", () => new HttpResponse(null, { status: 204 })],
  ["an empty object", json({})],
  ["an object holding only __proto__", () => new HttpResponse('{"__proto__":{"sender":"LOM","is_active":true}}', { headers: { "Content-Type": "application/json" } })],
  ["an object of other fields", json({ detail: "ok", total: 3 })],
  ["a record with one of its fields", json({ sender: "LOM" })],
  ["a list envelope", json({ items: [], count: 0 })],
];

// What each read accepts, by answer: ✓ the answer, else a failed read.
const accepted: Record<string, string[]> = {
  list: ["an empty list", "a list of rows"],
  object: ["an empty object", "an object holding only __proto__", "an object of other fields", "a record with one of its fields", "a list envelope"],
  record: ["a record with one of its fields"],
  "record or null": ["null", "a record with one of its fields"],
  envelope: ["a list envelope"],
};
const shapes: [name: string, shape: AnswerShape][] = [
  ["list", "list"],
  ["object", "object"],
  ["record", RECORD],
  ["record or null", MAYBE_RECORD],
  ["envelope", { object: ["items", "count"] }],
];

describe("a read's promised shape", () => {
  describe.each(shapes)("a %s read", (name, shape) => {
    it.each(answers)("answered %s", async (label, answer) => {
      server.use(http.get(`${DESKTOP_API}/x`, answer));
      const outcome = await apiClient.get("/x", { expect: shape }).then(
        (value) => ({ ok: true, value }),
        (error: unknown) => ({ ok: false, error }),
      );
      if (accepted[name].includes(label)) {
        expect(outcome.ok).toBe(true);
      } else {
        expect(outcome.ok).toBe(false);
        const error = (outcome as { error: unknown }).error;
        expect(error).toBeInstanceOf(ApiError);
        // The screen's own failure text, never the detail, and no retry of an answer that would come again.
        expect(error).toMatchObject({ code: "malformed_answer", hasOwnDetail: false });
        expect(shouldRetryQuery(0, error)).toBe(false);
      }
    });
  });

  it("takes every answer as it is from a read that promises nothing", async () => {
    server.use(http.get(`${DESKTOP_API}/x`, json("x")));
    await expect(apiClient.get("/x")).resolves.toBe("x");
  });

  it("keeps no offline copy of an answer of the wrong shape", async () => {
    setOfflineMode(true);
    server.use(http.get(`${DESKTOP_API}/x`, json({})));
    await expect(apiClient.get("/x", { expect: RECORD })).rejects.toMatchObject({ code: "malformed_answer" });
    expect(await readCachedGet("/x", { userId: "7", companyId: "1" })).toBeNull();
    server.use(http.get(`${DESKTOP_API}/x`, json({ sender: "LOM" })));
    await apiClient.get("/x", { expect: RECORD });
    expect((await readCachedGet("/x", { userId: "7", companyId: "1" }))?.data).toEqual({ sender: "LOM" });
  });
});
