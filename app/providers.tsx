"use client";

import type { ReactNode } from "react";
import { Toaster } from "sonner";
import { ApiAuthBridge } from "@/lib/auth/ApiAuthBridge";
import { AuthBootstrap } from "@/lib/auth/AuthBootstrap";
import { PresencePing } from "@/lib/presence/PresencePing";
import { CompanyQueryScope } from "@/lib/query";
import { DateFieldCalendar } from "@/components/ui/date-calendar";
import { DialogHost } from "@/components/ui/dialog-host";
import { SaveFailureToast } from "@/components/ui/save-failure-toast";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";

// Seldom shown, so fetched just after the page: the update offer waits seconds before it asks,
// the signing's return is read from the address.
const updateToast = onDemand(() => import("@/components/update/update-toast"));
const signedReturnToast = onDemand(() => import("@/components/update/signed-return-toast"));

function LaterToasts() {
  const update = useOnDemand(updateToast, true);
  const signedReturn = useOnDemand(signedReturnToast, true);
  return (
    <>
      {update ? <update.UpdateToast /> : null}
      {signedReturn ? <signedReturn.SignedReturnToast /> : null}
    </>
  );
}

const TOAST_OFFSET = "calc(env(safe-area-inset-top) + 12px)";

/** Mounted beside every page, inside the company's query cache. */
const globals = (
  <>
    <LaterToasts />
    <PresencePing />
    <SaveFailureToast />
    <Toaster richColors position="top-right" closeButton offset={TOAST_OFFSET} mobileOffset={TOAST_OFFSET} />
    <DialogHost />
    <DateFieldCalendar />
  </>
);

export function Providers({ children }: { children: ReactNode }) {
  return (
    <ApiAuthBridge>
      <AuthBootstrap>
        <CompanyQueryScope globals={globals}>{children}</CompanyQueryScope>
      </AuthBootstrap>
    </ApiAuthBridge>
  );
}
