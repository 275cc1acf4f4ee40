import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { render, screen, waitFor } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { configureApiAuth } from "@/lib/api/auth-hooks";
import { getApiBase } from "@/lib/api/api-base";
import { AuthenticatedImage } from "./AuthenticatedImage";

const seen: Array<{ url: string; auth: string | null }> = [];
const server = setupServer(
  http.get("*/thumb.png", ({ request }) => {
    seen.push({ url: request.url, auth: request.headers.get("authorization") });
    return new HttpResponse(new Uint8Array([0x89, 0x50, 0x4e, 0x47]), { headers: { "Content-Type": "image/png" } });
  }),
  http.get("*/missing.png", () => new HttpResponse(null, { status: 404 })),
);

describe("AuthenticatedImage", () => {
  beforeEach(() => {
    server.listen({ onUnhandledRequest: "error" });
    seen.length = 0;
    configureApiAuth({ getAccessToken: () => "secret-token" });
    URL.createObjectURL = vi.fn(() => "blob:thumb");
    URL.revokeObjectURL = vi.fn();
  });
  afterEach(() => server.close());

  it("sends the session's token only to the API's origin", async () => {
    const { unmount } = render(
      <>
        <AuthenticatedImage src={`${getApiBase()}/uploads/1/thumb.png`} alt="own" />
        <AuthenticatedImage src="https://cdn.example.com/thumb.png" alt="elsewhere" />
      </>,
    );
    await screen.findByAltText("own");
    await screen.findByAltText("elsewhere");
    expect(seen.find((s) => s.url.startsWith(getApiBase()))?.auth).toBe("Bearer secret-token");
    expect(seen.find((s) => s.url.startsWith("https://cdn.example.com"))?.auth).toBeNull();
    unmount();
    expect(URL.revokeObjectURL).toHaveBeenCalledTimes(2);
  });

  it("shows the crossed-out image when the file cannot be read", async () => {
    render(<AuthenticatedImage src={`${getApiBase()}/missing.png`} alt="x" />);
    await waitFor(() => expect(screen.getByTitle("Nu am putut încărca imaginea")).toBeInTheDocument());
  });
});
