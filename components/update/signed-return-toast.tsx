"use client";

import { Suspense, useEffect, useRef } from "react";
import { usePathname, useRouter, useSearchParams } from "next/navigation";
import { toast } from "sonner";

function SignedReturnToastInner() {
  const router = useRouter();
  const pathname = usePathname();
  const params = useSearchParams();
  const shown = useRef(false);
  const signed = params.get("signed");
  const msg = params.get("msg");

  useEffect(() => {
    if (signed === null) {
      shown.current = false;
      return;
    }
    if (shown.current) return;
    shown.current = true;
    if (signed === "ok") {
      toast.success("Document semnat cu certificatul digital.", { description: "Semnătura a fost aplicată și înregistrată." });
    } else if (signed === "cancelled") {
      toast.info("Semnare anulată", { description: msg || "Nu a fost selectat niciun certificat." });
    } else {
      toast.error("Semnarea nu a putut fi finalizată", {
        description: msg || "Încearcă din nou sau folosește altă metodă de semnare.",
      });
    }
    const rest = new URLSearchParams(window.location.search);
    rest.delete("signed");
    rest.delete("msg");
    const query = rest.toString();
    router.replace((query ? `${pathname}?${query}` : pathname) + window.location.hash, { scroll: false });
  }, [signed, msg, pathname, router]);

  return null;
}

/** Remote signing returns with ?signed=…&msg=…; tells the user how it went, then tidies the URL. */
export function SignedReturnToast() {
  return (
    <Suspense fallback={null}>
      <SignedReturnToastInner />
    </Suspense>
  );
}
