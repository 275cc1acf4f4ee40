"use client";

import { Suspense, useEffect } from "react";
import { usePathname, useRouter, useSearchParams } from "next/navigation";
import { toast } from "sonner";

// The address whose return was told, for the page's life: the company's query cache (and this toast
// with it) is mounted again once the session is restored, while the address still carries the result.
let toldAt: string | null = null;

function SignedReturnToastInner() {
  const router = useRouter();
  const pathname = usePathname();
  const params = useSearchParams();
  const signed = params.get("signed");
  const msg = params.get("msg");

  useEffect(() => {
    if (signed === null) {
      toldAt = null;
      return;
    }
    const here = window.location.href;
    if (toldAt !== here) tell(signed, msg);
    toldAt = here;
    const rest = new URLSearchParams(window.location.search);
    rest.delete("signed");
    rest.delete("msg");
    const query = rest.toString();
    router.replace((query ? `${pathname}?${query}` : pathname) + window.location.hash, { scroll: false });
  }, [signed, msg, pathname, router]);

  return null;
}

function tell(signed: string, msg: string | null): void {
  if (signed === "ok") {
    toast.success("Document semnat cu certificatul digital.", { description: "Semnătura a fost aplicată și înregistrată." });
  } else if (signed === "cancelled") {
    toast.info("Semnare anulată", { description: msg || "Nu a fost selectat niciun certificat." });
  } else {
    toast.error("Semnarea nu a putut fi finalizată", {
      description: msg || "Încearcă din nou sau folosește altă metodă de semnare.",
    });
  }
}

/** Remote signing returns with ?signed=…&msg=…; tells the user how it went, then tidies the URL. */
export function SignedReturnToast() {
  return (
    <Suspense fallback={null}>
      <SignedReturnToastInner />
    </Suspense>
  );
}
