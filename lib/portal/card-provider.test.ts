import { describe, expect, it, vi } from "vitest";
import { loadCardProvider } from "./card-provider";

const providerScripts = () => document.querySelectorAll('script[src^="https://js.stripe.com/"]').length;

describe("the card provider's script", () => {
  it("is not fetched on import nor without a key, and is fetched once a key asks for it", async () => {
    expect(providerScripts()).toBe(0);
    await expect(loadCardProvider("")).resolves.toBeNull();
    expect(providerScripts()).toBe(0);
    void loadCardProvider("pk_test_1").catch(() => undefined);
    await vi.waitFor(() => expect(providerScripts()).toBe(1));
  });
});
