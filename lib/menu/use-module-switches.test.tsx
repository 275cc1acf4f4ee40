import { renderHook, waitFor } from "@testing-library/react";
import { QueryClientProvider } from "@tanstack/react-query";
import { http, HttpResponse } from "msw";
import type { ReactNode } from "react";
import { beforeEach, describe, expect, it } from "vitest";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { createAppQueryClient } from "@/lib/query/query-client";
import { useEnabledModules } from "./use-module-switches";

const server = startTestService();

beforeEach(async () => {
  await resetWorld();
  signIn();
});

function wrapper({ children }: { children: ReactNode }) {
  return <QueryClientProvider client={createAppQueryClient()}>{children}</QueryClientProvider>;
}

describe("module switches of the menu", () => {
  it("asks each module's status endpoint and shows only the modules that are on", async () => {
    const asked: string[] = [];
    server.use(
      http.get(`${BROWSER_API}/transport/modul/status`, ({ request }) => {
        asked.push(new URL(request.url).pathname);
        return HttpResponse.json({ enabled: true, features: {} });
      }),
      http.get(`${BROWSER_API}/agricultura/modul/status`, ({ request }) => {
        asked.push(new URL(request.url).pathname);
        return HttpResponse.json({ enabled: false });
      }),
    );
    const { result } = renderHook(() => useEnabledModules(), { wrapper });
    await waitFor(() => expect(result.current).toEqual(["transport"]));
    expect(asked.sort()).toEqual(["/api/agricultura/modul/status", "/api/transport/modul/status"]);
  });

  it("counts a module whose status cannot be read as off", async () => {
    server.use(
      http.get(`${BROWSER_API}/transport/modul/status`, () => HttpResponse.json({ detail: "x" }, { status: 500 })),
      http.get(`${BROWSER_API}/agricultura/modul/status`, () => HttpResponse.json({ enabled: true })),
    );
    const { result } = renderHook(() => useEnabledModules(), { wrapper });
    await waitFor(() => expect(result.current).toEqual(["agricultura"]));
  });
});
