import { Suspense } from "react";
import { SuppliersPage } from "@/components/purchases/SuppliersPage";

export default function Page() {
  return (
    <Suspense>
      <SuppliersPage />
    </Suspense>
  );
}
