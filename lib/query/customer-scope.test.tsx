import { act, render, screen, waitFor } from "@testing-library/react";
import { useQuery } from "@tanstack/react-query";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { useAuthStore } from "@/lib/auth/store";
import { CompanyQueryScope } from "./CompanyQueryScope";

let path = "/";
vi.mock("next/navigation", () => ({ usePathname: () => path }));

const server = startTestService();

beforeEach(async () => {
  await resetWorld();
});

function Passport() {
  const { data } = useQuery({ queryKey: ["passport"], queryFn: async () => (await fetch(`${BROWSER_API}/agricultura/trasabilitate-public/tok-1`)).json() as Promise<{ n: number }> });
  return <p data-testid="passport">{data ? `#${data.n}` : "…"}</p>;
}

describe("the query cache of a customer page", () => {
  it.each([
    ["/t/tok-1/", 1],
    ["/dashboard/", 2],
  ])("on %s, a staff session read back after the first load fetches %i time(s)", async (page, fetches) => {
    path = page;
    let n = 0;
    server.use(http.get(`${BROWSER_API}/agricultura/trasabilitate-public/:token`, () => HttpResponse.json({ n: ++n })));
    render(
      <CompanyQueryScope>
        <Passport />
      </CompanyQueryScope>,
    );
    await waitFor(() => expect(screen.getByTestId("passport")).toHaveTextContent("#1"));
    act(() => signIn(undefined, 3));
    await waitFor(() => expect(useAuthStore.getState().selectedCompanyId).toBe(3));
    await waitFor(() => expect(n).toBe(fetches));
    await waitFor(() => expect(screen.getByTestId("passport")).toHaveTextContent(`#${fetches}`));
  });
});
