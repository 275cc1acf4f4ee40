import { EfacturaPage } from "@/components/efactura/EfacturaPage";

export default function Page() {
  return <EfacturaPage />;
}
