export default function NotFound() {
  return <main>Pagina nu a fost găsită</main>;
}
