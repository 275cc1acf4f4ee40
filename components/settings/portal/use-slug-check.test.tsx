import { act, renderHook, waitFor } from "@testing-library/react";
import { http, HttpResponse, delay } from "msw";
import { beforeEach, describe, expect, it } from "vitest";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { useSlugCheck } from "./use-slug-check";

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  signIn();
});

describe("the slug availability check", () => {
  it("asks once per pause in typing and ignores a late answer for an older slug", async () => {
    const asked: string[] = [];
    let releaseOld: () => void = () => undefined;
    const oldAnswered = new Promise<void>((resolve) => (releaseOld = resolve));
    service.use(
      http.get(`${BROWSER_API}/companies/portal-slug-check`, async ({ request }) => {
        const slug = new URL(request.url).searchParams.get("slug") ?? "";
        asked.push(slug);
        if (slug === "alfa") {
          await oldAnswered;
          return HttpResponse.json({ available: false, reason: "Ocupat" });
        }
        return HttpResponse.json({ available: true, reason: "" });
      }),
    );
    const { result, rerender } = renderHook(({ typed }) => useSlugCheck(typed, "firma")[0], { initialProps: { typed: "a" } });
    rerender({ typed: "al" });
    rerender({ typed: "alfa" });
    await waitFor(() => expect(asked).toEqual(["alfa"]));
    rerender({ typed: "beta" });
    await waitFor(() => expect(result.current).toEqual({ state: "done", slug: "beta", available: true, reason: "" }));
    releaseOld();
    await delay(50);
    expect(result.current).toEqual({ state: "done", slug: "beta", available: true, reason: "" });
    expect(asked).toEqual(["alfa", "beta"]);

    rerender({ typed: "firma" });
    await waitFor(() => expect(result.current).toEqual({ state: "idle" }));
  });

  it("keeps a failed check as failed, with the service's word, until asked again", async () => {
    let answers = 0;
    service.use(
      http.get(`${BROWSER_API}/companies/portal-slug-check`, () => {
        answers += 1;
        return answers === 1 ? HttpResponse.json({ detail: "Serviciul nu răspunde." }, { status: 500 }) : HttpResponse.json({ available: true, reason: "" });
      }),
    );
    const { result } = renderHook(() => useSlugCheck("nou", ""));
    await waitFor(() => expect(result.current[0]).toMatchObject({ state: "failed", slug: "nou", error: expect.objectContaining({ detail: "Serviciul nu răspunde." }) }));
    await act(() => result.current[2]());
    await waitFor(() => expect(result.current[0]).toEqual({ state: "done", slug: "nou", available: true, reason: "" }));
  });
});
