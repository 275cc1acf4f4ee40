import { Suspense } from "react";
import { ProductsPage } from "@/components/purchases/ProductsPage";

export default function Page() {
  return (
    <Suspense>
      <ProductsPage />
    </Suspense>
  );
}
