import { CarriersPage } from "@/components/transport/CarriersPage";

export default function Page() {
  return <CarriersPage />;
}
